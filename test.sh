#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything and runs the whole test suite headless: unit and
# end-to-end tests, the unit tests again built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# short runs of fuzzing, killed saves and random play.
#
# Most of the end-to-end tests' time is spent waiting for what the game shows, each under an X server of its
# own, so they run side by side, and the other steps run beside them in two lines of their own:
#   main line:        build -> unit and end-to-end tests (ctest -j E2E_JOBS)
#   sanitizer line:   sanitizer build of the unit tests and the game by clang at -O1, the sanitizers' own
#                     advice (clang builds it in 60 % of GCC's processor time; the data file is copied from
#                     the main build) -> its unit tests -> random play under the sanitizers
#   fuzz line:        fuzz build (clang) -> every fuzz target 60 s -> killed saves
# Each line writes its log into build/test-logs/; the command fails when any step of any line fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

echo "== Building"
configure_and_build "$VEXMOOR_ROOT/build" -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=ON

start_xvfb 1920x1200x24
LOGS="$VEXMOOR_ROOT/build/test-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"
LINE_PIDS=()
trap 'kill "$XVFB_PID" "${LINE_PIDS[@]}" 2>/dev/null || true' EXIT

# timed NAME COMMAND...: runs COMMAND and notes how long it took in $LOGS/times.
timed() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    local code=$?
    echo "$name: $((SECONDS - start)) s (exit $code)" >>"$LOGS/times"
    return $code
}

sanitizer_line() {
    timed "sanitizer build" configure_and_build_targets "$VEXMOOR_ROOT/build-asan" "unit_tests vexmoor e2e_hiscore_probe e2e_screen_probe" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF -DVEXMOOR_SANITIZE=ON -DVEXMOOR_DATA_FROM="$VEXMOOR_ROOT/build" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" &&
        ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$VEXMOOR_ROOT/tests/support/lsan.supp:fast_unwind_on_malloc=0} \
        UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
        timed "sanitizer unit tests" ctest --test-dir "$VEXMOOR_ROOT/build-asan" --output-on-failure -j 2 -L unit &&
        VEXMOOR_BUILD="$VEXMOOR_ROOT/build-asan" timed "random play 120 s" "$VEXMOOR_ROOT/tests/reliability/run_soak.sh" 120
}

fuzz_line() {
    timed "fuzz build and 60 s per target" "$VEXMOOR_ROOT/tests/reliability/run_fuzz.sh" 60 &&
        VEXMOOR_BUILD="$VEXMOOR_ROOT/build" timed "killed saves" "$VEXMOOR_ROOT/tests/reliability/run_kill.sh" 10
}

echo "== Beside the tests: the sanitizer build, its unit tests and random play ($LOGS/sanitizer.log);"
echo "   fuzzing and killed saves ($LOGS/fuzz.log)"
# The side lines have work to finish, while a game takes whatever processor time it gets: the end-to-end
# tests without time limits yield to them (tests/CMakeLists.txt), those with limits share with them.
(set +e; sanitizer_line) >"$LOGS/sanitizer.log" 2>&1 &
LINE_PIDS+=($!)
(set +e; fuzz_line) >"$LOGS/fuzz.log" 2>&1 &
LINE_PIDS+=($!)

echo "== Unit and end-to-end tests"
status=0
timed "unit and end-to-end tests" ctest --test-dir "$VEXMOOR_ROOT/build" --output-on-failure -j "${E2E_JOBS:-4}" || status=1

for line in sanitizer fuzz; do
    code=0
    wait "${LINE_PIDS[0]}" || code=$?
    LINE_PIDS=("${LINE_PIDS[@]:1}")
    echo "== $line line (exit $code):"
    cat "$LOGS/$line.log"
    [ "$code" = 0 ] || status=1
done
echo "== Times"
cat "$LOGS/times"
[ "$status" = 0 ] || { echo "== Some tests failed"; exit 1; }
echo "== All tests passed"
