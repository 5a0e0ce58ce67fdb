# harness.sh -- the end-to-end harness: runs the real game binary under an X server of its own, drives it with
# real key events and looks at screenshots. A test script gets the game binary as $1 and starts with
#
#   source "$(dirname "$0")/lib/harness.sh"
#   e2e_setup "$@"                  # work folder, X server, stand-in xmessage
#   start_game -jumpstart           # the game starts in $E2E_WORK (where "hiscore.dat" lands)
#   accept_presets                  # Enter in the mode selector and the strategy dialog
#   ...
#   press_until_exit 0 Escape       # the game must end with exit code 0
#   pass
#
# This file sources the rest of the library, one file a topic:
#   keys.sh      the game's window, key presses and taps, the close button
#   screen.sh    screenshots, pixel counts, waiting for the screen to change or stand still
#   picture.sh   where the game's picture lies on the screen, text and areas in it, the tap probe
#   startup.sh   through the start-up dialogs into the title and into play
#   hiscore.sh   the high-score file and the name entry
#   game_over.sh the GAME OVER box as a screenshot shows it
#   effects.sh   the effects probe (wipes, fire, falling clusters)
#   hostile.sh   a small copy of the game's tree that each hostile case damages
#   disk.sh      small mounted folders for a full disk and a read-only folder, the kill driver
#   replay.sh    games played with random keys for recordings, and what a recording's header says
#   installed.sh an installed or unpacked copy: its files, and the game started through its launcher
#   scores.sh    the score server: its database, starting and stopping it, submissions through curl
#   screenshots.sh  the game's own screenshots (F12): their folder, files and pictures, and their note
#   settings.sh  the settings screen, the settings file, and how loud the captured sound is
#   fullscreen.sh  the game's display kind (fullscreen or a window), Alt+Enter/F11, the mode shim
#   scaled.sh  the picture shown scaled on a larger display, measured from its pixels
#   postgres.sh  a PostgreSQL server of the test's own (sourced by scores.sh when a test asks for one)
# The helper programs (tap probe, close button, high-score probe, ...) are CMake targets in tests/; the
# harness takes them from the "tests" folder beside the game binary.
#
# The game remembers the choices of its last start in $XDG_CONFIG_HOME/vexmoor/vexmoor.cfg; the harness
# points XDG_CONFIG_HOME into the work folder and start_game forgets them before each start, so every start
# opens the dialogs on the presets, unless a test sets E2E_KEEP_CHOICES=1.
#
# Every wait has a generous time-out and fails the test (with the game's output and a last screenshot)
# when the condition never comes.
#
# No `set -e`: most checks here are commands that are meant to fail while their condition has not come yet
# (polled by wait_until), or whose failure is the finding (`cmp`, `grep -q`, a probe's exit code), and each
# test turns a failure into a message with the game's output through `fail`. Under `set -e` a failing
# command inside a function called from `if` or `||` is silently ignored while the same command elsewhere
# ends the script without a word, so the harness checks exit codes where they matter instead.

set -uo pipefail

E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_REPO=$(cd "$E2E_LIB/../../.." && pwd)
E2E_TIMEOUT=${E2E_TIMEOUT:-60}   # default seconds for a wait
E2E_SCREEN=${E2E_SCREEN:-1024x768x24}
E2E_NAME=$(basename "$0" .sh)
E2E_AT_EXIT=()

# e2e_setup GAME_BINARY: a work folder, a home and configuration folder in it, the stand-in xmessage and an X
# server of its own. GAME is the binary; E2E_TOOLS the folder of the helper programs built beside it.
e2e_setup() {
    GAME=$(readlink -f "$1")
    E2E_TOOLS=${E2E_TOOLS:-$(dirname "$GAME")/tests}
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-$E2E_NAME.XXXXXX")
    tree_paths
    GAME_PID=
    XVFB_PID=
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP   # a test stopped from outside cleans up too (a time-out sends TERM)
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
    # A test that has no time limits yields the processors to those that have (see tests/CMakeLists.txt).
    [ "${E2E_NICE:-0}" = 0 ] || renice -n "$E2E_NICE" -p $$ >/dev/null
    start_display "$E2E_SCREEN"
}

# at_exit COMMAND...: runs COMMAND when the test ends, once the game is stopped and before the X server is
# stopped and the work folder removed; the last one added runs first.
at_exit() { E2E_AT_EXIT=("$*" "${E2E_AT_EXIT[@]}"); }

e2e_cleanup() {
    local command
    [ -n "${GAME_PID:-}" ] && kill -9 "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    for command in "${E2E_AT_EXIT[@]}"; do eval "$command"; done
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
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
        [ -s "${XMESSAGE_LOG:-}" ] && { echo "--- messages:" >&2; cat "$XMESSAGE_LOG" >&2; }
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

# tool NAME: the path of a helper program built beside the game (tests/NAME); fails when it is not built.
tool() {
    [ -x "$E2E_TOOLS/$1" ] || fail "the helper $E2E_TOOLS/$1 is not built (cmake --build <build> --target $1)"
    echo "$E2E_TOOLS/$1"
}

# start_game [ARGS...]: starts the game in the work folder; output goes to $E2E_WORK/game.out. A library
# named by E2E_GAME_PRELOAD is preloaded into the game (and nothing else).
start_game() { start_game_in "$E2E_WORK" "$@"; }
# start_game_in FOLDER [ARGS...]: the same, started in FOLDER (where it keeps "hiscore.dat").
start_game_in() {
    local folder=$1
    shift
    [ "${E2E_KEEP_CHOICES:-0}" = 1 ] || rm -f "$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"
    (cd "$folder" && exec env ${E2E_GAME_PRELOAD:+LD_PRELOAD="$E2E_GAME_PRELOAD"} "$GAME" "$@") >"$E2E_WORK/game.out" 2>&1 &
    GAME_PID=$!
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# kill_game: SIGKILL, as a crash or a power cut would end it.
kill_game() {
    kill -KILL "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=
}

# wait_until TIMEOUT DESCRIPTION COMMAND...: polls COMMAND until it succeeds. Between two polls it sleeps
# as long as the last poll took (at least 0.1 s, at most 1 s): a check that takes screenshots then costs at
# most half of a processor, which matters when many tests run side by side on a few cores.
wait_until() {
    local timeout=$1 what=$2
    shift 2
    local deadline=$((SECONDS + timeout)) started took
    while started=${EPOCHREALTIME/./} && ! "$@"; do
        [ $SECONDS -ge $deadline ] && fail "timed out after ${timeout}s waiting for $what"
        took=$(((${EPOCHREALTIME/./} - started) / 1000))
        [ "$took" -lt 100 ] && took=100
        [ "$took" -gt 1000 ] && took=1000
        sleep "$((took / 1000)).$(printf '%03d' $((took % 1000)))"
    done
}

_game_ended() { ! game_running; }
# wait_exit EXPECTED_CODE [TIMEOUT]: until the game ends; fails unless its exit code is the expected one
# (or one of several, written "130|143").
wait_exit() {
    local expected=$1
    wait_until "${2:-$E2E_TIMEOUT}" "the game to exit" _game_ended
    local code=0
    wait "$GAME_PID" || code=$?
    GAME_PID=
    [[ "|$expected|" == *"|$code|"* ]] || fail "exit code $code, expected $expected"
}

_message_shown() { grep -q . "$XMESSAGE_LOG"; }
# wait_message [TIMEOUT]: until the game has shown a message (its text is then in $XMESSAGE_LOG).
wait_message() { wait_until "${1:-$E2E_TIMEOUT}" "a message from the game" _message_shown; }
# message_text: the recorded message texts (without the xmessage options).
message_text() { grep -v -e '^-buttons$' -e '^OK:101$' -e '^-default$' -e '^OK$' -e '^-center$' -e '^--$' "$XMESSAGE_LOG"; }
# no_message CONTEXT: fails when the game has shown a message.
no_message() { [ -s "$XMESSAGE_LOG" ] && fail "$1: a message was shown: $(message_text)"; return 0; }

source "$E2E_LIB/keys.sh"
source "$E2E_LIB/screen.sh"
source "$E2E_LIB/picture.sh"
source "$E2E_LIB/startup.sh"
source "$E2E_LIB/hiscore.sh"
source "$E2E_LIB/game_over.sh"
source "$E2E_LIB/effects.sh"
source "$E2E_LIB/hostile.sh"
source "$E2E_LIB/disk.sh"
source "$E2E_LIB/replay.sh"
source "$E2E_LIB/installed.sh"
source "$E2E_LIB/scores.sh"
source "$E2E_LIB/screenshots.sh"
source "$E2E_LIB/settings.sh"
source "$E2E_LIB/fullscreen.sh"
source "$E2E_LIB/scaled.sh"
