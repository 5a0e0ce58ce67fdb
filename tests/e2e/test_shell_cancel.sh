# test_shell_cancel.sh -- Escape in the mode selector or in the strategy dialog ends the game with exit
# code 1 and no message.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_game -jumpstart
wait_first_picture
press Escape
wait_exit 1
no_message "cancelling the mode selector"

start_game -jumpstart
pass_mode_selector
press Escape
wait_exit 1
no_message "cancelling the strategy dialog"
pass
