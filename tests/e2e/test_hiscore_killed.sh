# test_hiscore_killed.sh -- a score is in "hiscore.dat" as soon as its name is entered: the game killed
# right after the entry closed still shows the row on the next start.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_game -jumpstart
accept_presets
enter_name Kai
wait_until 60 "the name entry to close" prompt_gone
kill_game

score=$(saved_row Kai) || fail "the entered row is not in hiscore.dat: $(hiscore_dump "$E2E_WORK/hiscore.dat")"
[ "$score" -gt 0 ] || fail "score $score saved; a game left alone scores its seconds"
check_file_holds Kai "$score"
next_start_shows Kai "$score"
pass
