# test_shell_strategies.sh -- the strategies this platform cannot prepare end the game with their
# messages and exit code 1: the X11 drivers can neither simulate the retrace nor triple buffer.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# choose_strategy KEYS: through the mode selector, then move the strategy list (it starts on the last
# row, "Dirty rectangles") and accept.
choose_strategy() {
    : >"$XMESSAGE_LOG"
    start_game -jumpstart
    pass_mode_selector
    press "$@" Return
}

choose_strategy Up Up   # "Synced flips"
wait_message
[ "$(message_text)" = "Retrace syncing is not possible in this environment" ] || fail "synced flips: '$(message_text)'"
wait_exit 1

choose_strategy Up      # "Triple buffered"
wait_message
message_text | grep -Eq '^The .+ driver does not support triple buffering$' || fail "triple buffered: '$(message_text)'"
wait_exit 1
pass
