# test_shell_missing_data.sh -- without "demo.dat" beside the executable the game names the full path it
# tried and ends with exit code 1; without an X display it says so on standard error and ends with 1.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

mkdir -p "$E2E_WORK/lonely"
cp "$GAME" "$E2E_WORK/lonely/vexmoor"
GAME="$E2E_WORK/lonely/vexmoor"
start_game -jumpstart
pass_mode_selector
choose_strategy
wait_message
[ "$(message_text)" = "Error loading $E2E_WORK/lonely/demo.dat" ] || fail "message was '$(message_text)'"
wait_exit 1

code=0
(cd "$E2E_WORK" && env -u DISPLAY "$GAME" -jumpstart) >"$E2E_WORK/nodisplay.out" 2>&1 || code=$?
[ "$code" = 1 ] || fail "without a display the exit code was $code"
grep -q "no X display" "$E2E_WORK/nodisplay.out" || fail "without a display it said: $(cat "$E2E_WORK/nodisplay.out")"
pass
