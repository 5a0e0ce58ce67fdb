#!/usr/bin/env bash
# reliability.sh -- the long reliability run (an hour or more on two cores): every fuzz target for ten
# minutes, 1000 kills of the high-score save plus a full disk and a read-only folder, half an hour of random
# play under AddressSanitizer and UndefinedBehaviorSanitizer, the timer and game-loop tests under
# ThreadSanitizer, 50 quick key taps in every state that must hear them, under each strategy, 20 runs of
# the end-to-end tests that drive play the most, side by side beside a busy loop per core; then the score
# server killed 100 times while submissions run (on SQLite and on PostgreSQL), killed 20 times while it
# renders a video (on both), and its load benchmark.
# Each step prints its figures; the run stops at the first failure.
# Environment: FUZZ_SECONDS (600), KILL_RUNS (1000), SOAK_SECONDS (1800), OVER_TAPS (50), PLAY_RUNS (20),
# SCORES_KILLS (100), VIDEO_KILLS (20).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

if [ -x tests/reliability/run_fuzz.sh ]; then
    echo "== Fuzzing, ${FUZZ_SECONDS:-600} s per target"
    tests/reliability/run_fuzz.sh "${FUZZ_SECONDS:-600}"
fi
echo "== Killed saves, full disk, read-only folder"
tests/reliability/run_kill.sh "${KILL_RUNS:-1000}"
echo "== Soak under the sanitizers"
tests/reliability/run_soak.sh "${SOAK_SECONDS:-1800}"
echo "== ThreadSanitizer"
tests/reliability/run_tsan.sh
echo "== Key taps: 50 per state and strategy, the GAME OVER box included (one game per tap)"
source tools/setup.sh
configure_and_build "$root/build" -DVEXMOOR_TESTS=ON
E2E_OVER_TAPS=${OVER_TAPS:-50} bash tests/e2e/test_desktop_taps.sh build/vexmoor
echo "== Play under load: ${PLAY_RUNS:-20} runs of the play tests side by side, beside a busy loop per core"
tests/reliability/run_play_stress.sh "${PLAY_RUNS:-20}"
echo "== Score server: killed with SIGKILL while submissions run, on SQLite and on PostgreSQL"
VEXMOOR_BUILD="$root/build" tests/reliability/run_scores_kill.sh "${SCORES_KILLS:-100}" sqlite
VEXMOOR_BUILD="$root/build" tests/reliability/run_scores_kill.sh "${SCORES_KILLS:-100}" postgres
echo "== Score server: killed with SIGKILL while it renders a video, ${VIDEO_KILLS:-20} times, on SQLite and on PostgreSQL"
for backend in sqlite postgres; do
    VIDEO_KILLS=${VIDEO_KILLS:-20} SCORES_BACKEND=$backend bash tests/server/test_scores_video_kill.sh build/vexmoor
done
echo "== Score server: the load benchmark"
bench/scores/load.sh "$root/build"
echo "== Reliability run passed"
