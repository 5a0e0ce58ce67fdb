# test_hiscore_killed.sh -- a score is in "hiscore.dat" as soon as its name is entered: the game killed
# right after the entry closed still shows the row on the next start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../hiscore/e2e_hiscore.sh"
e2e_setup "$@"
build_hiscore_probe

start_game -jumpstart
accept_presets
play_to_name_prompt
type_text "Kai"
press Return
wait_until 60 "the name entry to close" prompt_gone
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=

score=$(saved_row Kai) || fail "the entered row is not in hiscore.dat: $("$HISCORE_PROBE" dump "$E2E_WORK/hiscore.dat")"
[ "$score" -gt 0 ] || fail "score $score saved; a game left alone scores its seconds"
check_file_holds Kai "$score"
start_game -jumpstart
accept_presets
wait_until 120 "the title to show Kai with $score" title_shows_row Kai "$score"
press_until_exit 0 Escape
pass
