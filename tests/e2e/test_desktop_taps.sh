# test_desktop_taps.sh -- every key tap is heard: under each strategy that works on X11, taps of a quick
# finger (key down, 80 ms, key up) in the states whose loops never wait -- Space on the title once its
# logo stands, Escape in play, any key in the GAME OVER box, and Escape on the title to quit -- are each
# acted on. Prints, per state, how many taps were acted on and the slowest reaction in milliseconds.
#
# E2E_TAPS sets the taps per state (default 50; the GAME OVER box gets one game per tap, so it gets
# E2E_OVER_TAPS, default 5). E2E_STRATEGIES names the strategies to try (default: all three).
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

TAPS=${E2E_TAPS:-50}
OVER_TAPS=${E2E_OVER_TAPS:-5}
HOLD_MS=80
ACT_WITHIN_MS=2000   # generous on a busy machine; the reactions themselves are printed

# tap STATE KEY W H X Y: one tap, recorded for STATE as the reaction time or as ignored; the area is the
# one that goes dark when STATE is left.
tap() {
    local state=$1 key=$2 area result
    shift 2
    area=$(picture_area "$@") || fail "no game picture for a tap ($state)"
    result=$(tap_probe tap "$(game_window)" "$key" "$HOLD_MS" "$ACT_WITHIN_MS" "$area")
    echo "$state $result" >>"$E2E_WORK/taps"
    [[ $result == acted* ]]
}

# into_play: Space on the title (a measured tap, which must start the opening), then Space until the
# status line of play shows.
into_play() {
    wait_title_ready
    tap title space $LOGO_LEFT
    local tries
    for tries in $(seq 1 30); do
        press space 2>/dev/null || true
        lit $TOP_ROWS 1000 && return 0
    done
    fail "play never began"
}

# leave_play: after a tap of Escape that play did not act on, Escape again until the title comes back, so
# that the counting goes on.
leave_play() {
    local tries
    for tries in $(seq 1 10); do
        press Escape 2>/dev/null || true
        tap_probe tap "$(game_window)" Escape "$HOLD_MS" 1000 "$(picture_area $TOP_ROWS)" >/dev/null && return 0
    done
    fail "play could not be left with Escape"
}


# run_strategy KEYS NAME: one game start-up with that strategy, the taps, and the quit.
run_strategy() {
    local keys=$1 name=$2 i
    : >"$E2E_WORK/taps"
    seed_unreachable_table
    start_game -jumpstart
    pass_mode_selector
    # shellcheck disable=SC2086
    choose_strategy $keys
    wait_mode_set
    for i in $(seq 1 "$TAPS"); do
        into_play
        tap play Escape $TOP_ROWS || leave_play
    done
    for i in $(seq 1 "$OVER_TAPS"); do
        into_play
        wait_game_over_box
        tap game-over space $TOP_ROWS || fail "$name: the GAME OVER box ignored a tap"
    done
    wait_title_ready
    # The logo stands on the title until the window goes.
    if tap quit Escape $LOGO_LEFT; then wait_exit 0; else press_until_exit 0 Escape; fi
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

# The keys that move the strategy list from its preset, Dirty rectangles, to each strategy.
for name in ${E2E_STRATEGIES:-dirty-rectangles double-buffered page-flipping}; do
    case $name in
    dirty-rectangles) run_strategy "" "$name" ;;
    double-buffered) run_strategy "Up Up Up Up" "$name" ;;
    page-flipping) run_strategy "Up Up Up" "$name" ;;
    *) fail "no strategy named $name" ;;
    esac
done
pass
