# test_present_scaled_2160.sh -- on a 3840 x 2160 desktop the 640 x 480 picture is shown scaled: fullscreen at the
# largest whole scale that fits, centred, the rest black; in a window at the default window scale. Each of
# the strategies that run on X11 (double buffering, page flipping, dirty rectangles) goes through the
# title, the settings screen, the opening, play and the pause, fullscreen and then in a window, each measured on the
# display's pixels (see lib/scaled.sh); F12's screenshot stays at the game's own size; a click on the
# settings' "Done" lands where the picture shows it. The start-up dialogs are shown at the picture's scale,
# fullscreen at the first start, and, after a game in a window, in a window of the game's window's size;
# three last games go through the GAME OVER box and the name entry, fullscreen under dirty rectangles and
# page flipping, and in a window under double buffering.
E2E_SCREEN=3840x2160x24
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

every_scaled_screen
pass
