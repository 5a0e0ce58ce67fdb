# keys.sh -- the game's window and the keys a player presses in it: through the X test extension, as a
# finger does (key down, tens of milliseconds, key up). Sourced by harness.sh.

# The game's window (the library's windows have the class "allegro").
game_window() { xdotool search --class allegro 2>/dev/null | head -n 1; }
window_exists() { [ -n "$(game_window)" ]; }
wait_window() { wait_until "${1:-$E2E_TIMEOUT}" "the game window" window_exists; }

# Keys go to the focused game window.
focus_game() {
    local w
    w=$(game_window)
    [ -n "$w" ] || fail "no game window to send keys to"
    xdotool windowfocus --sync "$w" 2>/dev/null || true
}
press() { focus_game; xdotool key --delay 80 "$@"; }
key_down() { focus_game; xdotool keydown "$@"; }
key_up() { focus_game; xdotool keyup "$@"; }
type_text() { focus_game; xdotool type --delay 80 "$1"; }
# hold KEY MILLISECONDS: a key held down as a finger holds it.
hold() {
    key_down "$1"
    sleep "$(printf '0.%03d' "$2")"
    key_up "$1"
}

# press_until_exit EXPECTED_CODE KEY [TIMEOUT]: presses KEY once a second until the game ends, for screens
# that throw away keys typed while they build up (the title screen empties the key buffer after its zoom).
press_until_exit() {
    local expected=$1 key=$2 timeout=${3:-$E2E_TIMEOUT}
    local deadline=$((SECONDS + timeout)) tick
    while game_running; do
        [ $SECONDS -ge $deadline ] && fail "the game did not end after pressing $key for ${timeout}s"
        press "$key" 2>/dev/null || true
        for tick in 1 2 3 4 5 6 7 8 9 10; do
            game_running || break
            sleep 0.1
        done
    done
    wait_exit "$expected"
}

# close_window: presses the game window's close button (a WM_DELETE_WINDOW request, as a window manager
# sends it).
close_window() {
    local closer
    closer=$(tool e2e_close_window) || exit 1
    "$closer" "$(game_window)" || fail "could not send the close request"
}
