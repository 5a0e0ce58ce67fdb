#!/usr/bin/env bash
# test.sh -- installs what is missing, builds everything and runs the whole test suite headless: unit and
# end-to-end tests, then the unit tests again built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

echo "== Building"
configure_and_build "$VEXMOOR_ROOT/build" -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=ON

start_xvfb 1920x1200x24
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT

echo "== Unit and end-to-end tests"
ctest --test-dir "$VEXMOOR_ROOT/build" --output-on-failure -j 2

echo "== Unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build "$VEXMOOR_ROOT/build-asan" -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF -DVEXMOOR_SANITIZE=ON
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$VEXMOOR_ROOT/tests/support/lsan.supp:fast_unwind_on_malloc=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    ctest --test-dir "$VEXMOOR_ROOT/build-asan" --output-on-failure -j 2 -L unit

echo "== Reliability, short runs (./reliability.sh runs them long): fuzzing, killed saves, random play"
"$VEXMOOR_ROOT/tests/reliability/run_fuzz.sh" 60
VEXMOOR_BUILD="$VEXMOOR_ROOT/build" "$VEXMOOR_ROOT/tests/reliability/run_kill.sh" 10
VEXMOOR_BUILD="$VEXMOOR_ROOT/build-asan" "$VEXMOOR_ROOT/tests/reliability/run_soak.sh" 120
echo "== All tests passed"
