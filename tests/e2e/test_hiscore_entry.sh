# test_hiscore_entry.sh -- a game left alone ends when an alien rams the ship; the name typed at the prompt
# enters the table; after Escape at the title and a new start, the title shows the row and "hiscore.dat"
# unpacks to 680 bytes holding it.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_game -jumpstart
accept_presets
name_a_game Vexa
score=$NAMED_SCORE
[ "$score" -gt 0 ] || fail "score $score saved; a game left alone scores its seconds"
press_until_exit 0 Escape
check_file_holds Vexa "$score"

next_start_shows Vexa "$score"
check_file_holds Vexa "$score"
pass
