# test_present_scaled_1080.sh -- on a 1920 x 1080 desktop the 640 x 480 picture is shown scaled: fullscreen at the
# largest whole scale that fits, centred, the rest black; in a window at the default window scale. Each of
# the strategies that run on X11 (double buffering, page flipping, dirty rectangles) goes through the
# title, the settings screen, the opening, play and the pause, fullscreen and then in a window, each measured on the
# display's pixels (see lib/scaled.sh); F12's screenshot stays at the game's own size; a click on the
# settings' "Done" lands where the picture shows it. The start-up dialogs are shown at the picture's scale
# fullscreen; the start after a game in a window opens its dialogs in a window (of 320 x 240: the default
# window here is one picture); three last games go through the GAME OVER box and the name entry,
# fullscreen under dirty rectangles and page flipping, and in a window under double buffering. "Picture"
# set to fill and to 1:1 places the picture so, and changing it on the settings screen shows the change at
# once.
E2E_SCREEN=1920x1080x24
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

every_scaled_screen
# "Picture": fill keeping the shape (2.25 times: 1440 x 1080), and 1:1.
picture_fit_run fill 1440 1080
picture_fit_run 1:1 640 480
picture_row_run
pass
