# test_shell_depth.sh -- a colour depth other than 15 or 16 bits chosen in the mode selector ends the game
# with a message and exit code 1, before the strategy dialog; 15 bits goes on to the dialog.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# The depth list reads 8, 15, 16, 24, 32 and starts on 16; Tab Tab moves the focus to it.
for keys in "Up Up" "Down" "Down Down"; do
    : >"$XMESSAGE_LOG"
    start_game -jumpstart
    wait_first_picture
    press Tab Tab $keys Return
    wait_message
    [ "$(message_text)" = "Sorry, only 15 and 16 bpp are supported ;)" ] || fail "depth ($keys): message was '$(message_text)'"
    wait_exit 1
done

: >"$XMESSAGE_LOG"
start_game -jumpstart
pass_mode_selector Tab Tab Up Return
press Escape
wait_exit 1
no_message "15 bpp"
pass
