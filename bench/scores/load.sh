#!/usr/bin/env bash
# load.sh -- the score server's load benchmark, on loopback only: CLIENTS clients each submit PER_CLIENT
# distinct real recordings (record_games: a different game each) while lists go at LISTS_PER_SECOND for
# LIST_SECONDS at most (they stop when the last submission is answered), after the lists alone for a few
# seconds, and for RENDER_SECONDS after them, while the servers render the videos of the games that entered
# the first 10 places (one renderer a process, the default); once with SQLite, once with PostgreSQL and
# once with two server processes on one PostgreSQL. Prints, per set-up, the latencies (p50, p99) of lists
# alone, beside the submissions and beside the renders, the share of that last time a render was running,
# the videos made, of the submissions, and the verifications a second per core; fails when any request
# failed. Every run is bounded by DEADLINE seconds.
# Usage: bench/scores/load.sh [BUILD_DIR]
# Environment: CLIENTS (16), PER_CLIENT (50), LISTS_PER_SECOND (1000), LIST_SECONDS (30), DEADLINE (1800),
#              RENDER_SECONDS (20), SETUPS ("sqlite postgres postgres-two").
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
source "$repo/tools/setup.sh"
source "$repo/tests/e2e/lib/postgres.sh"
clients=${CLIENTS:-16}
per_client=${PER_CLIENT:-50}
work=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-scores-load.XXXXXX")
SERVER_PIDS=()
cleanup() {
    [ ${#SERVER_PIDS[@]} -gt 0 ] && kill -9 "${SERVER_PIDS[@]}" 2>/dev/null
    postgres_stop
    rm -rf "$work"
}
trap cleanup EXIT

for program in vexmoor server/vexmoor-scores tests/record_games bench/scores_load_client; do
    [ -x "$build/$program" ] || { echo "not built: $build/$program" >&2; exit 2; }
done
unset DISPLAY  # the server's verifiers need no X display

echo "== Recording $((clients * per_client)) games"
mkdir -p "$work/games" "$work/record"
(cd "$work/record" && "$build/tests/record_games" "$build/demo.dat" $((clients * per_client)) "$work/games") || exit 2

# start_server LOG DB: one server process on a free loopback port; its URL is added to URLS.
start_server() {
    local log=$1 db=$2 tries
    "$build/server/vexmoor-scores" --db "$db" --host 127.0.0.1 --port 0 --verifier "$build/vexmoor" --quiet \
        --rate 1000000 --rate-all 100000000 --queue 1000 --verify-wall 300 --videos "$work/videos-${#SERVER_PIDS[@]}" \
        >"$log" 2>&1 &
    SERVER_PIDS+=($!)
    for tries in $(seq 1 600); do
        grep -q "serving http://" "$log" && break
        sleep 0.1
    done
    URLS+=(--server "$(grep -o 'http://127.0.0.1:[0-9]*' "$log" | head -n 1)")
}

failed=0
for setup in ${SETUPS:-sqlite postgres postgres-two}; do
    URLS=()
    case $setup in
    sqlite) start_server "$work/server.log" "$work/scores.sqlite" ;;
    postgres | postgres-two)
        postgres_start || exit 2
        start_server "$work/server.log" "$POSTGRES_URL"
        [ "$setup" = postgres-two ] && start_server "$work/server2.log" "$POSTGRES_URL"
        ;;
    esac
    echo "== $setup (${#SERVER_PIDS[@]} server process(es)): $clients clients x $per_client submissions," \
        "${LISTS_PER_SECOND:-1000} lists a second for ${LIST_SECONDS:-30} s"
    "$build/bench/scores_load_client" "${URLS[@]}" --recordings "$work/games" --clients "$clients" \
        --per-client "$per_client" --lists-per-second "${LISTS_PER_SECOND:-1000}" --list-seconds "${LIST_SECONDS:-30}" \
        --deadline "${DEADLINE:-1800}" --render-seconds "${RENDER_SECONDS:-20}" | tee "$work/client.out" &
    client=$!
    # While the lists beside the renders run, how often a render is under way (a -video child of a server).
    samples=0 rendering=0
    for tries in $(seq 1 $((10 * (${DEADLINE:-1800} + 60)))); do
        kill -0 "$client" 2>/dev/null || break
        if grep -q "renders from now on" "$work/client.out" && ! grep -q "renders until now" "$work/client.out"; then
            samples=$((samples + 1))
            for pid in "${SERVER_PIDS[@]}"; do
                if pgrep -P "$pid" | xargs -r -I{} cat /proc/{}/cmdline 2>/dev/null | tr '\0' ' ' | grep -q -- " -video "; then
                    rendering=$((rendering + 1))
                    break
                fi
            done
        fi
        sleep 0.1
    done
    wait "$client" || failed=1
    echo "renders running:          in $rendering of $samples samples of the lists beside renders;" \
        "$(cat "$work"/server*.log | grep -c "rendered the video of score") videos made," \
        "$(cat "$work"/server*.log | grep -c "could not be rendered") failed"
    [ "$(cat "$work"/server*.log | grep -c "could not be rendered")" = 0 ] || failed=1
    kill -TERM "${SERVER_PIDS[@]}"
    wait "${SERVER_PIDS[@]}" 2>/dev/null
    SERVER_PIDS=()
    postgres_stop
    rm -rf "$work"/scores.sqlite* "$work"/videos-*
done
exit $failed
