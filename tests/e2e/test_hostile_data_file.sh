# test_hostile_data_file.sh -- a "demo.dat" that is missing, empty, cut short, random bytes, or a sound
# data file holding objects of the wrong kinds: the game names the file in a message and ends with exit
# code 1, never a crash.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# Each case: a function that damages $TREE/build/demo.dat, and the reason line expected under the
# "Error loading" line ("" when the message has that line only, "*" for any reason).
damage_missing() { rm "$TREE/build/demo.dat"; }
damage_empty() { : >"$TREE/build/demo.dat"; }
damage_truncated() { head -c $(($(stat -c %s "$REAL_DATA") / 2)) "$REAL_DATA" >"$TREE/build/demo.dat"; }
damage_random() { random_bytes 65536 7 >"$TREE/build/demo.dat"; }
damage_random_after_header() { { head -c 4 "$REAL_DATA"; random_bytes 65536 11; } >"$TREE/build/demo.dat"; }
# A well-formed data file made by the library's own tool: text objects where pictures belong.
damage_wrong_kinds() {
    (cd "$E2E_WORK" && rm -f wrong.dat && printf 'not a sprite' >object.txt &&
        dat -a -t DATA wrong.dat object.txt object.txt object.txt >/dev/null) || fail "dat could not make a file"
    cp "$E2E_WORK/wrong.dat" "$TREE/build/demo.dat"
}

cases=(
    "missing|damage_missing|"
    "empty|damage_empty|it is not a packed data file"
    "cut to half its length|damage_truncated|*"
    "random bytes|damage_random|it is not a packed data file"
    "random bytes after the header|damage_random_after_header|*"
    "objects of the wrong kinds|damage_wrong_kinds|object 0 is not an RLE sprite"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name damage reason <<<"$entry"
    begin_case "$name"
    $damage
    start_game -jumpstart
    pass_mode_selector
    choose_strategy
    wait_message
    wait_exit 1
    first=$(message_text | head -n 1)
    second=$(message_text | sed -n 2p)
    [ "$first" = "Error loading $TREE/build/demo.dat" ] || fail "$name: message was '$(message_text)'"
    case "$reason" in
    "") [ -z "$second" ] || fail "$name: unexpected reason '$second'" ;;
    "*") [ -n "$second" ] || fail "$name: no reason given" ;;
    *) [ "$second" = "$reason" ] || fail "$name: reason was '$second', expected '$reason'" ;;
    esac
    case_outcome "exit 1, \"$(message_text | tr '\n' ' ' | sed 's/ *$//')\""
done
pass
