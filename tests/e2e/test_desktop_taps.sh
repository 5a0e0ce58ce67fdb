# test_desktop_taps.sh -- every key tap is heard: under each strategy that works on X11, taps of a quick
# finger (key down, 80 ms, key up) in the states whose loops never wait -- Space on the title once its
# logo stands, Escape in play, any key in the GAME OVER box, and Escape on the title to quit -- are each
# acted on. Prints, per state, how many taps were acted on and the slowest reaction in milliseconds.
#
# E2E_TAPS sets the taps per state (default 50; the GAME OVER box gets one game per tap, so it gets
# E2E_OVER_TAPS, default 5). E2E_STRATEGIES picks strategies by the keys that move the strategy list from
# its preset ("Dirty rectangles"), e.g. "Up Up Up Up" for Double buffered.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../hiscore/e2e_hiscore.sh"
e2e_setup "$@"
build_hiscore_probe
source "$(dirname "$0")/desktop_lib.sh"

TAPS=${E2E_TAPS:-50}
OVER_TAPS=${E2E_OVER_TAPS:-5}
HOLD_MS=80
ACT_WITHIN_MS=2000   # generous on a busy machine; the reactions themselves are printed
TAP_PROBE="$(dirname "$GAME")/tests/e2e_tap_probe"
SEED="$(dirname "$GAME")/tests/e2e_hiscore_seed"
[ -x "$TAP_PROBE" ] && [ -x "$SEED" ] || fail "the tap probe or the high-score seed is not built"

# Where each state shows itself, in the picture's coordinates (640 x 480):
TOP_ROWS="640 24 0 0"         # the status line in play and on the frozen last frame; black when the title starts
LOGO_LEFT="120 100 0 160"     # the title logo's left end; black when the opening starts
SCROLLER="160 24 480 456"     # the title's scroller, lit once the title's animation runs
CORNER="120 160 0 320"        # off the GAME OVER box's diagonal: frozen there, crossed by stars in play

# picture_area W H X Y: a rectangle of the game's picture in root-window coordinates.
picture_area() {
    local picture x y
    picture=$(game_picture_region) || return 1
    IFS='x+' read -r _ _ x y <<<"$picture"
    echo "${1}x${2}+$((x + $3))+$((y + $4))"
}

# tap STATE KEY W H X Y: one tap, recorded for STATE as the reaction time or as ignored; the area is the
# one that goes dark when STATE is left.
tap() {
    local state=$1 key=$2 area result
    shift 2
    area=$(picture_area "$@") || fail "no game picture for a tap ($state)"
    result=$("$TAP_PROBE" tap "$(game_window)" "$key" "$HOLD_MS" "$ACT_WITHIN_MS" "$area")
    echo "$state $result" >>"$E2E_WORK/taps"
    [[ $result == acted* ]]
}

# lit W H X Y [TIMEOUT_MS]: something is drawn in that area of the picture (waiting for it).
lit() { "$TAP_PROBE" lit "$(picture_area "$1" "$2" "$3" "$4")" "${5:-60000}"; }

# The title stands once its scroller runs: the zoom is over and the key buffer was emptied after it.
wait_title_standing() { lit $SCROLLER || fail "the title's scroller never showed"; }

# into_play: Space on the title (a measured tap, which must start the opening), then Space until the
# status line of play shows.
into_play() {
    wait_title_standing
    tap title space $LOGO_LEFT
    local tries
    for tries in $(seq 1 30); do
        press space 2>/dev/null || true
        lit $TOP_ROWS 1000 && return 0
    done
    fail "play never began"
}

# until_game_over NAME: plays on without a key until the GAME OVER box turns over the frozen last frame.
until_game_over() {
    "$TAP_PROBE" still "$(picture_area $CORNER)" 500 600000 || fail "no GAME OVER box ($1)"
    lit $TOP_ROWS 1000 || fail "no frozen last frame under the GAME OVER box ($1)"
}

# leave_play: after a tap of Escape that play did not act on, Escape again until the title comes back, so
# that the counting goes on.
leave_play() {
    local tries
    for tries in $(seq 1 10); do
        press Escape 2>/dev/null || true
        "$TAP_PROBE" tap "$(game_window)" Escape "$HOLD_MS" 1000 "$(picture_area $TOP_ROWS)" >/dev/null && return 0
    done
    fail "play could not be left with Escape"
}

mode_set() { game_picture_region >/dev/null; }

# run_strategy KEYS NAME: one game start-up with that strategy, the taps, and the quit.
run_strategy() {
    local keys=$1 name=$2 i
    : >"$E2E_WORK/taps"
    (cd "$E2E_WORK" && "$SEED") || fail "could not seed the high-score table"
    start_game -jumpstart
    pass_mode_selector
    # shellcheck disable=SC2086
    press $keys Return
    wait_until 60 "the game's mode ($name)" mode_set
    for i in $(seq 1 "$TAPS"); do
        into_play
        tap play Escape $TOP_ROWS || leave_play
    done
    for i in $(seq 1 "$OVER_TAPS"); do
        into_play
        until_game_over "$name"
        tap game-over space $TOP_ROWS || fail "$name: the GAME OVER box ignored a tap"
    done
    wait_title_standing
    tap quit Escape $TOP_ROWS || press_until_exit 0 Escape
    wait_exit 0
    report "$name"
}

# report NAME: the counts and slowest reactions; fails unless every tap was acted on.
report() {
    local state heard slowest
    for state in title play game-over quit; do
        heard=$(grep -c "^$state acted" "$E2E_WORK/taps")
        total=$(grep -c "^$state " "$E2E_WORK/taps")
        slowest=$(awk -v s="$state" '$1 == s && $2 == "acted" && $3 > m { m = $3 } END { print m + 0 }' "$E2E_WORK/taps")
        echo "taps [$1] $state: $heard of $total acted on, slowest ${slowest} ms"
        [ "$heard" = "$total" ] || fail "$1: $((total - heard)) of $total taps went unheard in $state"
    done
}

run_strategy "" "dirty-rectangles"
run_strategy "Up Up Up Up" "double-buffered"
run_strategy "Up Up Up" "page-flipping"
pass
