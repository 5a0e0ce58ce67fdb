# test_shell_strategies.sh -- the strategies this platform cannot prepare end the game with their
# messages and exit code 1: the X11 drivers can neither simulate the retrace nor triple buffer.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# try_strategy KEYS: a start through the mode selector, with the strategy list moved by KEYS.
try_strategy() {
    : >"$XMESSAGE_LOG"
    start_game -jumpstart
    pass_mode_selector
    choose_strategy "$@"
}

try_strategy Up Up   # "Synced flips"
wait_message
[ "$(message_text)" = "Retrace syncing is not possible in this environment" ] || fail "synced flips: '$(message_text)'"
wait_exit 1

try_strategy Up      # "Triple buffered"
wait_message
message_text | grep -Eq '^The .+ driver does not support triple buffering$' || fail "triple buffered: '$(message_text)'"
wait_exit 1
pass
