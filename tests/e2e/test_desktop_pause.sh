# test_desktop_pause.sh -- P pauses play: the paused banner shows and the world stands still on the
# screen until P is pressed again, when it moves on; Escape still leaves a paused game for the title.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_playing -cheat

press p
wait_until 30 "the paused banner" paused_shown
region=$(game_picture_region)
first=$(screenshot paused-1)
wait_until 30 "a second paused picture" paused_shown
second=$(screenshot paused-2)
[ "$(pixels_differing "$first" "$second" "$region")" = 0 ] || fail "the world moved while paused"

# The paused game looks at the keys every 20 ms, and a busy machine can stretch that past a quick press.
moving() { [ "$(pixels_differing "$second" "$(screenshot .moving)" "$region")" -gt 50 ]; }
press_until 30 "play to go on" p moving
paused_shown && fail "the paused banner stayed after P"

press p
wait_until 30 "the paused banner again" paused_shown
press Escape
press_until_exit 0 Escape 120
pass
