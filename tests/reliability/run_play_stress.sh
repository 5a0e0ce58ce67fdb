#!/usr/bin/env bash
# run_play_stress.sh [RUNS] [SECONDS] -- the end-to-end tests that drive play the most, run side by side
# RUNS times (default 20) while a busy loop keeps every processor core busy:
#   test_game_play            steering, thrust and fire in play, and a held Escape, under three strategies
#   test_desktop_taps         quick taps in and out of play: PLAY_STRESS_TAPS games (default 20) left by a
#                             tap of Escape, PLAY_STRESS_OVER_TAPS (default 2) played to the GAME OVER box;
#                             the runs take Dirty rectangles, Double buffered and Page flipping in turn
#   test_replay_random_game   a whole game of random keys, recorded and watched under three strategies
# A run is the three tests started together; the next run starts when all three have ended. Passes when
# every test of every run passes; stops at the first failure, showing that test's output and keeping the
# outputs of the run, or fails when SECONDS (default 7200) have passed before RUNS runs were done. Prints
# every test's time and, at the end, the pass count and the shortest, median and longest times per test.
# Environment: VEXMOOR_BUILD (default build), the build whose game and helper programs the tests use;
# PLAY_STRESS_TAPS, PLAY_STRESS_OVER_TAPS.
RUNS=${1:-20}
LIMIT=${2:-7200}
source "$(dirname "$0")/reliability_lib.sh"
BUILD=${VEXMOOR_BUILD:-$VEXMOOR_ROOT/build}
TESTS=(test_game_play test_desktop_taps test_replay_random_game)
TAP_STRATEGIES=(dirty-rectangles double-buffered page-flipping)

for target in vexmoor e2e_close_window e2e_tap_probe e2e_screen_probe e2e_read_text e2e_hiscore_probe \
    e2e_hiscore_seed; do
    build_target "$BUILD" "$target" -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF
done

TEST_LIMIT=900  # seconds a test may take, as under ctest
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-play-stress.XXXXXX")
LOAD_PIDS=()
declare -A TEST_OF=()  # the tests under way, by process
KEEP=0
cleanup() {
    local pid
    for pid in "${!TEST_OF[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    [ ${#LOAD_PIDS[@]} -gt 0 ] && kill "${LOAD_PIDS[@]}" 2>/dev/null
    if [ "$KEEP" = 1 ]; then say "outputs kept in $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# One busy loop per core, at the tests' own priority.
for _ in $(seq "$(nproc)"); do
    yes >/dev/null &
    LOAD_PIDS+=($!)
done
say "$RUNS runs of ${TESTS[*]} side by side, beside ${#LOAD_PIDS[@]} busy loops; at most ${LIMIT}s"

# start_test RUN NAME: starts one test of the run; its output goes to $WORK/RUN-NAME.out.
start_test() {
    local run=$1 name=$2
    local strategy=${TAP_STRATEGIES[$(((run - 1) % ${#TAP_STRATEGIES[@]}))]}
    E2E_STRATEGIES=$strategy E2E_TAPS=${PLAY_STRESS_TAPS:-20} E2E_OVER_TAPS=${PLAY_STRESS_OVER_TAPS:-2} timeout "$TEST_LIMIT" bash "$VEXMOOR_ROOT/tests/e2e/$name.sh" "$BUILD/vexmoor" \
        >"$WORK/$run-$name.out" 2>&1 &
    TEST_OF[$!]=$name
}

started=$SECONDS
for run in $(seq "$RUNS"); do
    [ $((SECONDS - started)) -lt "$LIMIT" ] || { KEEP=1; die "only $((run - 1)) of $RUNS runs were done in ${LIMIT}s"; }
    run_started=$SECONDS
    line="run $run:"
    for name in "${TESTS[@]}"; do start_test "$run" "$name"; done
    while [ ${#TEST_OF[@]} -gt 0 ]; do
        code=0
        wait -n -p ended "${!TEST_OF[@]}" || code=$?
        name=${TEST_OF[$ended]}
        unset "TEST_OF[$ended]"
        seconds=$((SECONDS - run_started))
        echo "$name $seconds" >>"$WORK/times"
        line="$line $name ${seconds}s"
        if [ "$code" != 0 ]; then
            KEEP=1
            tail -n 40 "$WORK/$run-$name.out" >&2
            [ "$code" = 124 ] && die "run $run: $name ran out of its ${TEST_LIMIT}s"
            die "run $run: $name failed (exit code $code)"
        fi
    done
    say "$line, passed"
done

for name in "${TESTS[@]}"; do
    say "$name: $(awk -v n="$name" '$1 == n { print $2 }' "$WORK/times" | sort -n |
        awk '{ t[NR] = $1 } END { printf "shortest %ds, median %ds, longest %ds", t[1], t[int((NR + 1) / 2)], t[NR] }')"
done
say "$RUNS of $RUNS runs passed in $((SECONDS - started))s"
