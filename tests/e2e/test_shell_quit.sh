# test_shell_quit.sh -- the normal path: Enter in the mode selector, Enter in the strategy dialog, then
# Escape on the title screen quits with exit code 0 without any message.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

start_game -jumpstart
accept_mode_and_method
press_until_exit 0 Escape
[ -s "$XMESSAGE_LOG" ] && fail "a message was shown: $(message_text)"
pass
