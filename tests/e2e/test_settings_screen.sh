# test_settings_screen.sh -- the settings screen opens with F2 from the title and from the pause and closes
# with Escape or F2, back where the player was: the title goes on without starting a game, and a paused game
# stays paused. On the title F2 and M do their own job and start no game, while any other key does; what
# the screen changed is in the configuration file once it closes. The close button quits from it.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# The ship cannot be wrecked (-cheat): on a busy machine play would otherwise end before the pause is up.
start_game -jumpstart -cheat
accept_presets
wait_title_ready

# From the title: the screen comes up, the music volume goes down a step, and Escape closes it; the title
# then stands as before, with no game started.
open_settings
press Left
close_settings Escape
wait_setting music_volume 90
wait_title_ready
# F2 closes it too.
open_settings
close_settings F2
wait_title_ready

# M mutes and unmutes on the title, said in the file, and starts no game either.
press_until 30 "M to mute the sound" m setting_is muted yes
wait_title_ready
press_until 30 "M to bring the sound back" m setting_is muted no
wait_title_ready

# Any other key still starts a game.
leave_title End
press_until 60 "play" End in_play

# From the pause: the paused game stays paused behind the screen and after it.
press_until 30 "the pause" p paused_shown
open_settings
press Down Right Left
close_settings Escape
wait_until 30 "the pause banner again" paused_shown
tap_probe still "$(picture_area $CORNER)" 1500 10000 >/dev/null || fail "the game did not stay paused after the settings"
press_until 30 "play again" p not_paused

# The close button quits from the settings screen as from anywhere else, even while it waits for a new key
# (the Escape that the close button queues for the dialogs is then taken as the cancelled key).
press_until 30 "the pause" p paused_shown
open_settings
press Down Down Down Down Down Return
close_window
wait_exit 0
no_message "the settings screen"
pass
