# test_shell_remembered_choices.sh -- the start-up dialogs open on the choices the player last accepted:
# after a start with 800 x 600 and "Double buffered", Enter twice at the next start gives an 800 x 600
# picture whose status line says "double buffered"; "-reset" forgets the choices again.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"
E2E_KEEP_CHOICES=1
CHOICES="$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"

# play_until_status TEXT: from the title, a key starts a game and the next skips its opening, one key at a
# time until the status line shows TEXT (the strategy appears after the first second of play).
play_until_status() {
    local deadline=$((SECONDS + 180))
    until status_says "$1"; do
        [ $SECONDS -ge $deadline ] && fail "the status line never said '$1': '$(status_text)'"
        game_running || fail "the game ended before play"
        press End
        sleep 0.5
    done
}

# quit_from_play: Escape abandons the game, Escape on the title quits.
quit_from_play() {
    press Escape
    press_until_exit 0 Escape 120
}

# First start: 800 x 600 (Tab to the size list, one row down from 640 x 480) and "Double buffered" (four
# rows up from "Dirty rectangles"); quit from the title.
[ -e "$CHOICES" ] && fail "choices remembered before the first start"
GAME_W=800 GAME_H=600
start_game -jumpstart
pass_mode_selector Tab Down Return
choose_strategy Up Up Up Up
wait_mode_set
wait_until 60 "the choices to be written" test -s "$CHOICES"
press_until_exit 0 Escape
grep -qx 'width = 800' "$CHOICES" && grep -qx 'height = 600' "$CHOICES" &&
    grep -qx 'strategy = Double buffered' "$CHOICES" || fail "remembered: $(cat "$CHOICES")"
ls -A "$(dirname "$CHOICES")" | grep -vqx vexmoor.cfg && fail "files left beside the choices: $(ls -A "$(dirname "$CHOICES")")"

# Second start: Enter twice is all it takes. With "-cheat" the game lasts until the status line is read.
start_game -jumpstart -cheat
pass_mode_selector Return
choose_strategy
wait_mode_set
play_until_status "(double buffered, "
quit_from_play

# "-reset": the dialogs open on the presets again (640 x 480, dirty rectangles), and those are remembered.
GAME_W=640 GAME_H=480
start_game -jumpstart -reset -cheat
pass_mode_selector Return
choose_strategy
wait_mode_set
play_until_status "(dirty rectangles, "
quit_from_play
grep -qx 'width = 640' "$CHOICES" && grep -qx 'strategy = Dirty rectangles' "$CHOICES" ||
    fail "after -reset: $(cat "$CHOICES")"
pass
