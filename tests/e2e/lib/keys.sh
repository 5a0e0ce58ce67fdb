# keys.sh -- the game's window and the keys a player presses in it: through the X test extension, as a
# finger does (key down, tens of milliseconds, key up). Sourced by harness.sh.

# The game's window (the library's windows have the class "allegro").
game_window() { xdotool search --class allegro 2>/dev/null | head -n 1; }
window_exists() { [ -n "$(game_window)" ]; }
wait_window() { wait_until "${1:-$E2E_TIMEOUT}" "the game window" window_exists; }

# _focus_window W: gives W the keyboard focus unless the keys reach the game already: the focus is on W
# or its picture, or follows the pointer (PointerRoot, where the game's drivers leave it; xdotool then
# names no window), which stands in the middle of the game's picture. Moving the focus from the picture to
# W would be a focus change, which pauses play.
_focus_window() {
    local focused
    focused=$(xdotool getwindowfocus 2>/dev/null)
    [ -z "$focused" ] && { _pointer_onto_picture; return 0; }
    [ "$((focused))" = "$(($1))" ] && return 0
    [ "$(xwininfo -id "$focused" -children 2>/dev/null | awk '/Parent window id:/ { print $4 }')" = "$(printf '0x%x' "$1")" ] &&
        return 0
    xdotool windowfocus --sync "$1" 2>/dev/null
}
# _pointer_onto_picture: where the keys follow the pointer, puts the pointer in the middle of the game's
# picture (or of its shown window, while the start-up dialogs have no picture) when it stands outside it,
# as a player's hand would: the library's fullscreen driver warps it, and a window that follows (smaller
# than the X screen) can leave it outside.
_pointer_onto_picture() {
    local region X Y w h x y
    region=$(game_picture_region 2>/dev/null) || region=$(_shown_game_window_area) || return 0
    IFS='x+' read -r w h x y <<<"${region%@*}"
    eval "$(xdotool getmouselocation --shell 2>/dev/null)" || return 0
    [ "$X" -ge "$x" ] && [ "$X" -lt $((x + w)) ] && [ "$Y" -ge "$y" ] && [ "$Y" -lt $((y + h)) ] && return 0
    xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) 2>/dev/null
}
# _shown_game_window_area: "WxH+X+Y" of the game's own window while it is shown; fails otherwise.
_shown_game_window_area() {
    local w
    w=$(game_window)
    [ -n "$w" ] || return 1
    xwininfo -id "$w" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } /Map State:/ { shown = ($3 == "IsViewable") }
        END { if (shown && w) print w "x" h "+" x "+" y; else exit 1 }'
}
# Keys go to the focused game window.
focus_game() {
    local w
    w=$(game_window)
    [ -n "$w" ] || fail "no game window to send keys to"
    _focus_window "$w" || true
}
# press KEY...: each KEY down, 40 ms, up, 40 ms (xdotool splits the delay between the two).
press() { focus_game; xdotool key --delay 80 "$@"; }
# press_if_window KEY...: the same while the game has a window; 1, pressing nothing, once it has none (as
# while it shuts down).
press_if_window() {
    local w
    w=$(game_window)
    [ -n "$w" ] || return 1
    _focus_window "$w" >/dev/null 2>&1
    xdotool key --delay 80 "$@" 2>/dev/null
    return 0
}
key_down() { focus_game; xdotool keydown "$@"; }
key_up() { focus_game; xdotool keyup "$@"; }
type_text() { focus_game; xdotool type --delay 80 "$1"; }
# hold KEY MILLISECONDS: a key held down as a finger holds it.
hold() {
    key_down "$1"
    sleep "$(printf '0.%03d' "$2")"
    key_up "$1"
}

# press_until TIMEOUT WHAT KEY COMMAND...: presses KEY until COMMAND succeeds, for a key that the game takes
# only in some states (the title throws away the keys typed while its logo zooms in) or may miss while it
# is busy. After each press the game has E2E_PRESS_SETTLE seconds (default 3) to show that it acted before
# the next one, so that a key which toggles (P) is not pressed twice by mistake.
press_until() {
    local timeout=$1 what=$2 key=$3
    shift 3
    local deadline=$((SECONDS + timeout)) settle_us=$((${E2E_PRESS_SETTLE:-3} * 1000000)) next_press=0
    until "$@"; do
        if [ "${EPOCHREALTIME/./}" -ge "$next_press" ]; then
            [ $SECONDS -ge $deadline ] && fail "pressing $key for ${timeout}s never brought $what"
            game_running || fail "the game ended before $what"
            press_if_window "$key" || true
            next_press=$((${EPOCHREALTIME/./} + settle_us))
        fi
        sleep 0.1
    done
}

# press_until_exit EXPECTED_CODE KEY [TIMEOUT]: presses KEY once a second until the game ends, for screens
# that throw away keys typed while they build up (the title screen empties the key buffer after its zoom).
press_until_exit() {
    local expected=$1 key=$2 timeout=${3:-$E2E_TIMEOUT}
    local deadline=$((SECONDS + timeout)) tick
    while game_running; do
        [ $SECONDS -ge $deadline ] && fail "the game did not end after pressing $key for ${timeout}s"
        press_if_window "$key"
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
