# lib.sh -- the end-to-end harness: runs the real game binary under an X server of its own, drives it with
# real key events and looks at screenshots. Source it from a test script that got the binary as $1:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_setup "$@"                  # work folder, X server, stand-in xmessage
#   start_game -jumpstart           # the game starts in $E2E_WORK (where "hiscore.dat" lands)
#   wait_screen_drawn               # the mode selector is up
#   press Return                    # accept the preset mode
#   ...
#   wait_exit 0                     # the game must end with exit code 0
#   pass
#
# The game remembers the choices of its last start in $XDG_CONFIG_HOME/vexmoor/vexmoor.cfg; the harness
# points XDG_CONFIG_HOME into the work folder and start_game forgets them before each start, so every start
# opens the dialogs on the presets, unless a test sets E2E_KEEP_CHOICES=1.
#
# Every wait has a generous time-out and fails the test (with the game's output and a last screenshot)
# when the condition never comes.

set -uo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-60}   # default seconds for a wait
E2E_SCREEN=${E2E_SCREEN:-1024x768x24}

e2e_setup() {
    GAME=$(readlink -f "$1")
    E2E_NAME=$(basename "$0" .sh)
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-$E2E_NAME.XXXXXX")
    E2E_SHOTS=0
    GAME_PID=
    XVFB_PID=
    trap e2e_cleanup EXIT
    # Under X the library shows messages with xmessage, which waits for a click. This stand-in records
    # the text instead and returns at once, as a click on OK would.
    mkdir -p "$E2E_WORK/bin"
    cat >"$E2E_WORK/bin/xmessage" <<'STANDIN'
#!/bin/sh
for arg in "$@"; do printf '%s\n' "$arg"; done >>"$XMESSAGE_LOG"
printf -- '--\n' >>"$XMESSAGE_LOG"
exit 101
STANDIN
    chmod +x "$E2E_WORK/bin/xmessage"
    export XMESSAGE_LOG="$E2E_WORK/xmessage.log"
    : >"$XMESSAGE_LOG"
    export PATH="$E2E_WORK/bin:$PATH"
    # Allegro reads allegro.cfg from the home folder; keep the tester's own out of the way.
    export HOME="$E2E_WORK/home"
    mkdir -p "$HOME"
    export XDG_CONFIG_HOME="$E2E_WORK/config"
    # A machine without a sound card gets a sound device that mixes into nothing, so that the game
    # starts as on a player's desktop (no "Error initialising sound" alert) and plays its music.
    cat >"$HOME/.asoundrc" <<'ALSA'
pcm.!default { type file; slave.pcm "null"; file "/dev/null"; format "raw" }
ALSA
    start_display "$E2E_SCREEN"
}

e2e_cleanup() {
    [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "Work folder kept: $E2E_WORK"; else rm -rf "$E2E_WORK"; fi
}

# start_display WxHxD: an X server of its own. Xvfb picks a free display number itself (-displayfd) and
# writes it once it accepts connections, so parallel tests never share a server.
start_display() {
    local geometry=$1 number_file="$E2E_WORK/display" tries
    Xvfb -displayfd 3 -noreset -screen 0 "$geometry" -nolisten tcp 3>"$number_file" >"$E2E_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for tries in $(seq 1 300); do
        if [ -s "$number_file" ] && DISPLAY=":$(head -n 1 "$number_file")" xdpyinfo >/dev/null 2>&1; then
            export DISPLAY=":$(head -n 1 "$number_file")"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "could not start an X server: $(cat "$E2E_WORK/xvfb.log")"
}

# fail MESSAGE: ends the test, showing what the game printed and keeping a last screenshot.
fail() {
    echo "FAIL [$E2E_NAME]: $*" >&2
    if [ -n "${E2E_WORK:-}" ]; then
        [ -s "$E2E_WORK/game.out" ] && { echo "--- game output:" >&2; tail -n 40 "$E2E_WORK/game.out" >&2; }
        [ -s "$XMESSAGE_LOG" ] && { echo "--- messages:" >&2; cat "$XMESSAGE_LOG" >&2; }
        if [ -n "${DISPLAY:-}" ] && xwd -root -silent 2>/dev/null | convert xwd:- "/tmp/$E2E_NAME-failure.png" 2>/dev/null; then
            echo "--- last screen: /tmp/$E2E_NAME-failure.png" >&2
        fi
    fi
    exit 1
}

pass() {
    echo "PASS [$E2E_NAME]"
    exit 0
}

# start_game [ARGS...]: starts the game in the work folder; output goes to $E2E_WORK/game.out.
start_game() {
    [ "${E2E_KEEP_CHOICES:-0}" = 1 ] || rm -f "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"
    (cd "$E2E_WORK" && exec "$GAME" "$@") >"$E2E_WORK/game.out" 2>&1 &
    GAME_PID=$!
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# wait_until TIMEOUT DESCRIPTION COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_until() {
    local timeout=$1 what=$2
    shift 2
    local deadline=$((SECONDS + timeout))
    while ! "$@"; do
        [ $SECONDS -ge $deadline ] && fail "timed out after ${timeout}s waiting for $what"
        sleep 0.1
    done
}

# The game's window (the library's windows have the class "allegro").
game_window() { xdotool search --class allegro 2>/dev/null | head -n 1; }
window_exists() { [ -n "$(game_window)" ]; }
wait_window() { wait_until "${1:-$E2E_TIMEOUT}" "the game window" window_exists; }

# Keys go to the focused game window through the X test extension, as a player's would.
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

# screenshot NAME: the whole X screen as $E2E_WORK/NAME.png; prints the path.
screenshot() {
    local file="$E2E_WORK/$1.png"
    xwd -root -silent | convert xwd:- "$file" || fail "screenshot $1 failed"
    echo "$file"
}

# pixels_differing A B [GEOMETRY]: how many pixels differ between two screenshots (optionally within
# a WxH+X+Y region).
pixels_differing() {
    local a=$1 b=$2 region=${3:-}
    if [ -n "$region" ]; then
        convert "$a" -crop "$region" +repage "$E2E_WORK/.crop_a.png"
        convert "$b" -crop "$region" +repage "$E2E_WORK/.crop_b.png"
        a="$E2E_WORK/.crop_a.png"
        b="$E2E_WORK/.crop_b.png"
    fi
    compare -metric AE "$a" "$b" null: 2>&1 | awk '{print int($1)}'
}

# non_black_pixels FILE [GEOMETRY]: how many pixels are not black.
non_black_pixels() {
    local file=$1 region=${2:-}
    local crop=()
    [ -n "$region" ] && crop=(-crop "$region" +repage)
    convert "$file" "${crop[@]}" -fill black -opaque black -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}

# count_colour FILE COLOUR [GEOMETRY] [FUZZ%]: how many pixels have that colour (e.g. "#ff0000").
count_colour() {
    local file=$1 colour=$2 region=${3:-} fuzz=${4:-0}
    local crop=()
    [ -n "$region" ] && crop=(-crop "$region" +repage)
    convert "$file" "${crop[@]}" -alpha off -fuzz "$fuzz%" -fill white -opaque "$colour" -fill black +opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}

_screen_drawn() {
    local shot
    shot=$(screenshot .poll) || return 1
    [ "$(non_black_pixels "$shot")" -gt 0 ]
}
# wait_screen_drawn [TIMEOUT]: until something is drawn on the screen.
wait_screen_drawn() { wait_until "${1:-$E2E_TIMEOUT}" "something on the screen" _screen_drawn; }

_E2E_REFERENCE=
_E2E_MIN_CHANGE=1
_screen_changed() {
    local shot
    shot=$(screenshot .poll) || return 1
    [ "$(pixels_differing "$_E2E_REFERENCE" "$shot")" -ge "$_E2E_MIN_CHANGE" ]
}
# wait_screen_change REFERENCE [TIMEOUT] [MIN_PIXELS]: until the screen differs from a screenshot.
wait_screen_change() {
    _E2E_REFERENCE=$1
    _E2E_MIN_CHANGE=${3:-1}
    wait_until "${2:-$E2E_TIMEOUT}" "the screen to change" _screen_changed
}

_E2E_LAST_SHOT=
_screen_settled() {
    local shot
    shot=$(screenshot .settle) || return 1
    if [ -n "$_E2E_LAST_SHOT" ] && [ "$(pixels_differing "$_E2E_LAST_SHOT" "$shot")" -eq 0 ]; then return 0; fi
    mv "$shot" "$E2E_WORK/.settled.png"
    _E2E_LAST_SHOT="$E2E_WORK/.settled.png"
    return 1
}
# wait_screen_settled [TIMEOUT]: until two screenshots in a row are the same (a dialog has been drawn).
wait_screen_settled() {
    _E2E_LAST_SHOT=
    wait_until "${1:-$E2E_TIMEOUT}" "the screen to settle" _screen_settled
}

_message_shown() { grep -q . "$XMESSAGE_LOG"; }
# wait_message [TIMEOUT]: until the game has shown a message (its text is then in $XMESSAGE_LOG).
wait_message() { wait_until "${1:-$E2E_TIMEOUT}" "a message from the game" _message_shown; }
# message_text: the recorded message texts (without the xmessage options).
message_text() { grep -v -e '^-buttons$' -e '^OK:101$' -e '^-default$' -e '^OK$' -e '^-center$' -e '^--$' "$XMESSAGE_LOG"; }

_game_ended() { ! game_running; }
# wait_exit EXPECTED_CODE [TIMEOUT]: until the game ends; fails unless its exit code is the expected one.
wait_exit() {
    local expected=$1
    wait_until "${2:-$E2E_TIMEOUT}" "the game to exit" _game_ended
    local code=0
    wait "$GAME_PID" || code=$?
    GAME_PID=
    [ "$code" = "$expected" ] || fail "exit code $code, expected $expected"
}

# pass_mode_selector [KEYS...]: in the mode selector, presses KEYS (default: Return, accepting 640 x 480
# at 16 bits) and waits until the strategy dialog has replaced it.
pass_mode_selector() {
    wait_window
    wait_screen_drawn
    wait_screen_settled
    local before
    before=$(screenshot .selector)
    if [ $# -eq 0 ]; then press Return; else press "$@"; fi
    # The strategy dialog replaces the selector: thousands of pixels change, not just a button's.
    wait_screen_change "$before" "$E2E_TIMEOUT" 3000
    wait_screen_settled
}

# Start-up through the mode selector and the strategy dialog with the presets (640 x 480, 16 bpp, dirty
# rectangles), as a player who presses Enter twice.
accept_mode_and_method() {
    pass_mode_selector
    press Return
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
    local tool
    tool="$(dirname "$GAME")/tests/e2e_close_window"
    [ -x "$tool" ] || fail "the close-button tool $tool is not built"
    "$tool" "$(game_window)" || fail "could not send the close request"
}
