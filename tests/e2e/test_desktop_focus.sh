# test_desktop_focus.sh -- play pauses by itself when the game's window loses the keyboard focus to
# another window, and P plays on once the focus is back.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_playing -cheat
paused_shown && fail "paused before the focus left"

# Another program's window takes the keyboard focus.
xlogo -geometry 100x100+0+0 >/dev/null 2>&1 &
other=$!
other_window() { xdotool search --class xlogo 2>/dev/null | head -n 1; }
has_window() { [ -n "$(other_window)" ]; }
wait_until 30 "the other window" has_window
xdotool windowfocus --sync "$(other_window)" || fail "could not move the focus"
wait_until 30 "the game to pause" paused_shown
kill "$other"

press_until 30 "play to go on" p not_paused
press_until_exit 0 Escape 120
pass
