# test_shell_cancel.sh -- Escape in the mode selector or in the strategy dialog ends the game with exit
# code 1 and no message.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

start_game -jumpstart
wait_window
wait_screen_drawn
wait_screen_settled
press Escape
wait_exit 1
[ -s "$XMESSAGE_LOG" ] && fail "cancelling the mode selector showed a message: $(message_text)"

start_game -jumpstart
pass_mode_selector
press Escape
wait_exit 1
[ -s "$XMESSAGE_LOG" ] && fail "cancelling the strategy dialog showed a message: $(message_text)"
pass
