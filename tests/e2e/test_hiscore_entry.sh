# test_hiscore_entry.sh -- a game left alone ends when an alien rams the ship; the name typed at the prompt
# enters the table and the game's recording is kept as the row's (replays/best-1.vxr); after Escape at the
# title and a new start, the title shows the row, "hiscore.dat" holds it and the recording is still its.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_game -jumpstart
accept_presets
name_a_game Vexa
score=$NAMED_SCORE
[ "$score" -gt 0 ] || fail "score $score saved; a game left alone scores its seconds"
press_until_exit 0 Escape
check_file_holds Vexa "$score"
check_row_recording 1 "$score"

next_start_shows Vexa "$score"
check_file_holds Vexa "$score"
check_row_recording 1 "$score"
pass
