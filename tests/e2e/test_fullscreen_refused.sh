# test_fullscreen_refused.sh -- where the other kind of driver cannot be set (the mode shim refuses every
# windowed mode, as on a display without a windowed driver), F11 and Alt+Enter leave the game as it was:
# fullscreen still, play going on without a pause and the title taking keys, a note saying why for a
# moment (and gone again), the fullscreen driver still the remembered one, and exit code 0.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

export FULLSCREEN_SHIM_REFUSE=window
with_mode_shim
NOTE="Could not switch to a window: refused by the test"
note_shown() { picture_shows "$NOTE" $((GAME_W / 2 - 4 * ${#NOTE})) $((GAME_H - 40)) left opaque; }
note_gone() { picture_shows "$NOTE" $((GAME_W / 2 - 4 * ${#NOTE})) $((GAME_H - 40)) left opaque; [ $? = 1 ]; }
playing_on() { in_play && ! paused_shown; }

start_playing -cheat
kind_is fullscreen || fail "the game did not start fullscreen: $(window_kind)"
press_until 30 "the note in play" F11 note_shown
kind_is fullscreen || fail "play: the kind changed to $(window_kind) after a refused switch"
wait_until 30 "play going on under the note" playing_on
wait_until 30 "the note to go" note_gone
playing_on || fail "play did not go on after the note"

# The pause: the note over the paused frame, then the paused frame without it.
press_until 30 "the paused banner" p paused_shown
press_until 30 "the note in the pause" alt+Return note_shown
wait_until 30 "the note to go from the pause" note_gone
paused_shown || fail "the pause banner went with the note"
press_until 30 "play to go on" p playing_on

# The title, reached by Escape: the note over it, and the title still taking keys afterwards.
hold Escape 80
wait_title_ready
press_until 30 "the note on the title" alt+Return note_shown
kind_is fullscreen || fail "the title: the kind changed to $(window_kind) after a refused switch"
wait_until 30 "the note to go from the title" note_gone
wait_title_ready
no_message "after the refused switches"
press_until_exit 0 Escape
grep -qx "driver = autodetect" "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg" ||
    fail "a refused switch changed the remembered driver: $(cat "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg")"
pass
