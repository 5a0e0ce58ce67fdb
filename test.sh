#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything and runs the whole test suite headless: unit and
# end-to-end tests, the unit tests again built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# short runs of fuzzing, killed saves and random play.
#
# The work that is bound by processor time comes first, side by side: the build of the game with its tests
# and benchmarks (GCC); the sanitizer build of the unit tests and the game (clang at -O1, the sanitizers'
# own advice; it copies the data file from the first build, which makes it first), then its unit tests;
# and the fuzz build (clang). Then most of an end-to-end test's time is spent waiting for what the game
# shows, each under an X server of its own, so three lines run side by side:
#   main line:        unit and end-to-end tests (ctest -j E2E_JOBS)
#   sanitizer line:   random play under the sanitizers
#   fuzz line:        every fuzz target 60 s (side by side where there are cores, run_fuzz.sh) -> killed saves
# Each line writes its log into build/test-logs/; the command fails when any step of any line fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

LOGS="$VEXMOOR_ROOT/build/test-logs"
mkdir -p "$VEXMOOR_ROOT/build"
rm -rf "$LOGS"
mkdir -p "$LOGS"
LINE_PIDS=()
XVFB_PID=
trap 'kill $XVFB_PID "${LINE_PIDS[@]}" 2>/dev/null || true' EXIT

# timed NAME COMMAND...: runs COMMAND and notes how long it took in $LOGS/times.
timed() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    local code=$?
    echo "$name: $((SECONDS - start)) s (exit $code)" >>"$LOGS/times"
    return $code
}

# wait_lines NAME...: waits for the jobs in LINE_PIDS, one per NAME, showing each one's log; fails when
# any failed.
wait_lines() {
    local name code result=0
    for name in "$@"; do
        code=0
        wait "${LINE_PIDS[0]}" || code=$?
        LINE_PIDS=("${LINE_PIDS[@]:1}")
        echo "== $name (exit $code):"
        cat "$LOGS/$name.log"
        [ "$code" = 0 ] || result=1
    done
    return $result
}

sanitizer_build() {
    configure_and_build_targets "$VEXMOOR_ROOT/build-asan" "unit_tests vexmoor e2e_hiscore_probe e2e_screen_probe" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF -DVEXMOOR_SANITIZE=ON -DVEXMOOR_DATA_FROM="$VEXMOOR_ROOT/build" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"
}

sanitizer_unit_tests() {
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$VEXMOOR_ROOT/tests/support/lsan.supp:fast_unwind_on_malloc=0} \
        UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
        ctest --test-dir "$VEXMOOR_ROOT/build-asan" --output-on-failure -j 2 -L unit
}

sanitizer_line() {
    VEXMOOR_BUILD="$VEXMOOR_ROOT/build-asan" timed "random play 120 s" "$VEXMOOR_ROOT/tests/reliability/run_soak.sh" 120
}

fuzz_line() {
    timed "every fuzz target 60 s" "$VEXMOOR_ROOT/tests/reliability/run_fuzz.sh" 60 &&
        VEXMOOR_BUILD="$VEXMOOR_ROOT/build" timed "killed saves" "$VEXMOOR_ROOT/tests/reliability/run_kill.sh" 10
}

start_xvfb 1920x1200x24

echo "== Building side by side: the fuzz build; the data file, then the game and the sanitizer build (and"
echo "   its unit tests)"
builds_start=$SECONDS
(set +e; timed "fuzz build" "$VEXMOOR_ROOT/tests/reliability/run_fuzz.sh" build) >"$LOGS/fuzz-build.log" 2>&1 &
LINE_PIDS+=($!)
configure_and_build_targets "$VEXMOOR_ROOT/build" demo_data -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=ON
(set +e; timed "sanitizer build" sanitizer_build && timed "sanitizer unit tests" sanitizer_unit_tests) \
    >"$LOGS/sanitizer-build.log" 2>&1 &
LINE_PIDS+=($!)
build_status=0
timed "build" configure_and_build "$VEXMOOR_ROOT/build" || build_status=1
wait_lines fuzz-build sanitizer-build || build_status=1
echo "builds side by side: $((SECONDS - builds_start)) s" >>"$LOGS/times"
[ "$build_status" = 0 ] || { echo "== A build or the sanitizer unit tests failed"; exit 1; }

echo "== Beside the tests: random play under the sanitizers ($LOGS/sanitizer.log);"
echo "   fuzzing and killed saves ($LOGS/fuzz.log)"
# A game takes whatever processor time it gets. The side lines, like the end-to-end tests without time
# limits (tests/CMakeLists.txt), yield to the end-to-end tests that have limits.
(set +e; renice -n 5 -p $BASHPID >/dev/null; sanitizer_line) >"$LOGS/sanitizer.log" 2>&1 &
LINE_PIDS+=($!)
(set +e; renice -n 5 -p $BASHPID >/dev/null; fuzz_line) >"$LOGS/fuzz.log" 2>&1 &
LINE_PIDS+=($!)

# failure_reasons: the line that says why, for each test that failed in the main line (an end-to-end
# test's FAIL line, a unit test's failed expectation), last in the output, where a short excerpt of it
# still shows them.
failure_reasons() {
    local log="$VEXMOOR_ROOT/build/Testing/Temporary/LastTest.log"
    [ -s "$log" ] || return 0
    echo "== Why"
    grep -a -E '^FAIL \[|: Failure$|^Expected|^  Actual|^Value of|Which is|^\[  FAILED  \]|Timeout' "$log" |
        grep -v -E '^\[  FAILED  \] [0-9]+ tests?, listed below' | tail -n 30 || true
}

echo "== Unit and end-to-end tests"
status=0
timed "unit and end-to-end tests" ctest --test-dir "$VEXMOOR_ROOT/build" --output-on-failure -j "${E2E_JOBS:-5}" || status=1
wait_lines sanitizer fuzz || status=1
echo "== Times"
cat "$LOGS/times"
[ "$status" = 0 ] || { echo "== Some tests failed"; failure_reasons; exit 1; }
echo "== All tests passed"
