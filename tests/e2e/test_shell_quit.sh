# test_shell_quit.sh -- the normal path: Enter in the mode selector, Enter in the strategy dialog, then
# Escape on the title screen quits with exit code 0 without any message.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

start_game -jumpstart
accept_presets
press_until_exit 0 Escape
no_message "the normal path"
pass
