# test_shell_unplayable_modes.sh -- a mode the game cannot be played at, chosen in the mode selector, ends
# the game with a message and exit code 1, before the strategy dialog: a colour depth other than 15 or 16
# bits, or a size the selector lists below 320 x 200. 15 bits and 320 x 200 go on to the dialog.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# Tab moves the focus to the size list (640 x 480 preset; 320 x 200 three rows up, then 80 x 80 six rows
# down, 160 x 120, 256 x 200 and 256 x 224 after it), Tab Tab to the depth list (8, 15, 16, 24, 32; 16
# preset). Each case: the keys before Return, and the message.
cases=(
    "Tab Tab Up Up|Sorry, only 15 and 16 bpp are supported ;)"
    "Tab Tab Down|Sorry, only 15 and 16 bpp are supported ;)"
    "Tab Tab Down Down|Sorry, only 15 and 16 bpp are supported ;)"
    "Tab Down Down Down Down Down Down|Sorry, the game plays at 320 x 200 up to 6400 x 8192 only (80 x 80 was chosen)"
    "Tab Down Down Down Down Down Down Down Down Down|Sorry, the game plays at 320 x 200 up to 6400 x 8192 only (256 x 224 was chosen)"
)
for case in "${cases[@]}"; do
    keys=${case%%|*} message=${case#*|}
    : >"$XMESSAGE_LOG"
    start_game -jumpstart
    wait_first_picture
    # shellcheck disable=SC2086
    press $keys Return
    wait_message
    [ "$(message_text)" = "$message" ] || fail "$keys: message was '$(message_text)'"
    wait_exit 1
done

for keys in "Tab Tab Up" "Tab Up Up Up"; do
    : >"$XMESSAGE_LOG"
    start_game -jumpstart
    # shellcheck disable=SC2086
    pass_mode_selector $keys Return
    press Escape
    wait_exit 1
    no_message "$keys"
done
pass
