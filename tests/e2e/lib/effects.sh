# effects.sh -- the effects probe (effects_probe.py beside this file), which measures the game's picture on
# a screenshot of the whole X screen: wipes, striped fire, glowing clusters. Sourced by harness.sh.

EFFECTS_PROBE="$E2E_LIB/effects_probe.py"

# picture_corner: "X Y" of the game's picture's top-left corner on the screen; fails while there is none.
picture_corner() {
    local x y
    IFS='x+' read -r _ _ x y <<<"$(game_picture_region)" || return 1
    [ -n "$x" ] && echo "$x $y"
}

# measure ARGS...: one screenshot of the game's picture, measured by the probe.
measure() { measure_in 0 0 "$GAME_W" "$GAME_H" "$@"; }
# measure_in X Y W H ARGS...: the same within a part of the game's picture (X and Y from its corner).
measure_in() {
    local x=$1 y=$2 w=$3 h=$4 corner
    shift 4
    corner=$(picture_corner) || return 1
    set -- $((${corner% *} + x)) $((${corner#* } + y)) "$w" "$h" "$@"
    xwd -root -silent | python3 "$EFFECTS_PROBE" "$@"
}
# watch WHAT: starts the probe watching (watch-opening or watch-fall) in the background, once the game's
# picture is up, and returns once it has its first screenshot; it notes what it sees ("opening", "wiped",
# "falling") for watch_saw. The watcher is stopped when the test ends.
WATCH_PID=
watch() {
    local corner
    wait_mode_set
    corner=$(picture_corner) || fail "no game picture to watch"
    : >"$E2E_WORK/seen"
    # shellcheck disable=SC2086
    python3 "$EFFECTS_PROBE" $corner "$GAME_W" "$GAME_H" "$1" "$E2E_WORK/seen" &
    WATCH_PID=$!
    at_exit stop_watch
    wait_until 60 "the effects probe to start watching" watch_saw watching
}
# watch_saw WORD: whether the watcher has noted WORD.
watch_saw() { grep -qx "$1" "$E2E_WORK/seen"; }
stop_watch() { [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null; WATCH_PID=; }
