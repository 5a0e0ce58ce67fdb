# test_shell_remembered_choices.sh -- the start-up dialogs open on the choices the player last accepted:
# after a start with 800 x 600 and "Double buffered", Enter twice at the next start gives an 800 x 600
# picture whose status line says "double buffered"; "-reset" forgets the choices again.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
E2E_KEEP_CHOICES=1
CHOICES="$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"
STATUS_COLOUR="#b0e0fc"   # palette entry 7 of the game palette

# picture_geometry W H: "WxH+X+Y" of the window that holds a W x H picture (the full-screen driver puts it
# in a child window of the mode's size, centred on the root window); fails when there is none.
picture_geometry() {
    xwininfo -root -tree 2>/dev/null | awk -v size="$1x$2" '$0 ~ " " size "\\+" { print $NF; found = 1; exit } END { exit !found }' |
        sed "s/^+/$1x$2+/"
}
picture_shown() { picture_geometry "$1" "$2" >/dev/null; }

# status_text W H: the status line of a W x H picture, read from the screen.
status_text() {
    local geometry x y shot
    geometry=$(picture_geometry "$1" "$2") || return 1
    IFS=+ read -r _ x y <<<"$geometry"
    shot=$(screenshot .status) || return 1
    convert "$shot" -crop "$1x8+$x+$y" +repage -alpha off -fuzz 4% -fill white -opaque "$STATUS_COLOUR" \
        -fill black +opaque white -negate -strip -compress none pbm:- | "$(dirname "$GAME")/tests/e2e_read_text"
}
status_says() { status_text "$1" "$2" | grep -q -- "$3"; }

# play_until_status W H TEXT: from the title, a key starts a game and the next skips its opening, one
# key at a time until the status line shows TEXT (the strategy appears after the first second of play).
play_until_status() {
    local deadline=$((SECONDS + 180))
    until status_says "$1" "$2" "$3"; do
        [ $SECONDS -ge $deadline ] && fail "the status line never said '$3': '$(status_text "$1" "$2")'"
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
start_game -jumpstart
pass_mode_selector Tab Down Return
press Up Up Up Up Return
wait_until 60 "an 800 x 600 picture" picture_shown 800 600
wait_until 60 "the choices to be written" test -s "$CHOICES"
press_until_exit 0 Escape
grep -qx 'width = 800' "$CHOICES" && grep -qx 'height = 600' "$CHOICES" &&
    grep -qx 'strategy = Double buffered' "$CHOICES" || fail "remembered: $(cat "$CHOICES")"
ls -A "$(dirname "$CHOICES")" | grep -vqx vexmoor.cfg && fail "files left beside the choices: $(ls -A "$(dirname "$CHOICES")")"

# Second start: Enter twice is all it takes.
start_game -jumpstart
accept_mode_and_method
wait_until 60 "an 800 x 600 picture" picture_shown 800 600
play_until_status 800 600 "(double buffered, "
quit_from_play

# "-reset": the dialogs open on the presets again (640 x 480, dirty rectangles), and those are remembered.
start_game -jumpstart -reset
accept_mode_and_method
wait_until 60 "a 640 x 480 picture" picture_shown 640 480
play_until_status 640 480 "(dirty rectangles, "
quit_from_play
grep -qx 'width = 640' "$CHOICES" && grep -qx 'strategy = Dirty rectangles' "$CHOICES" ||
    fail "after -reset: $(cat "$CHOICES")"
pass
