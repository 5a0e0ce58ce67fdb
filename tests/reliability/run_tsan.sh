#!/usr/bin/env bash
# run_tsan.sh -- the shell's and the game's unit tests (timer callbacks, the counters they share with the
# game loop, the loop itself) built with ThreadSanitizer and run once under an X server of their own.
# Only the game's code is instrumented: the library's timer thread, its X event thread and its mixer are
# not, so a race that lies wholly inside the library, or one whose other half is an access the library
# makes, is invisible here; races between the game's own code on the timer thread and the main thread are
# seen. Environment: VEXMOOR_TSAN_BUILD (default build-tsan).
source "$(dirname "$0")/reliability_lib.sh"
BUILD=${VEXMOOR_TSAN_BUILD:-$VEXMOOR_ROOT/build-tsan}
FLAGS="-fsanitize=thread -fno-omit-frame-pointer"
for target in test_shell test_game; do
    build_target "$BUILD" "$target" -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS=$FLAGS" "-DCMAKE_C_FLAGS=$FLAGS" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread"
done
# A report fails the test run (exit code 66) and is kept in the log.
export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1"
log="$BUILD/tsan-tests.log"
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --test-dir "$BUILD" -R '^(shell|game)\.' --output-on-failure -j 1 >"$log" 2>&1
code=$?
grep -q "WARNING: ThreadSanitizer" "$log" && die "ThreadSanitizer reported races; see $log: $(grep -m 3 -A 12 'WARNING: ThreadSanitizer' "$log")"
[ "$code" = 0 ] || die "the tests failed under ThreadSanitizer (exit $code); see $log: $(tail -n 30 "$log")"
say "$(grep -E 'tests passed|tests failed' "$log"), no ThreadSanitizer report"
echo "PASS [run_tsan]"
