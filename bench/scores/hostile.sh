#!/usr/bin/env bash
# hostile.sh -- the score server beside hostile connections, on loopback only (bench/scores/hostile_load.py):
# list latencies alone and beside 1,000 slow or silent connections from many /24 networks, and the
# server's resident memory through a flood of header lines; on SQLite with the server's default limits.
# Exits 1 when a goal is missed. Bounded in time: the whole run takes about a minute.
# Usage: bench/scores/hostile.sh [BUILD_DIR]   (environment: see hostile_load.py)
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
[ -x "$build/server/vexmoor-scores" ] || { echo "not built: $build/server/vexmoor-scores" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-scores-hostile.XXXXXX")
SERVER_PID=
cleanup() {
    [ -n "$SERVER_PID" ] && kill -9 "$SERVER_PID" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# A connection is a descriptor on each side: the client needs more than the usual 1,024.
ulimit -n "$(ulimit -Hn)" || exit 2

env -u DISPLAY TMPDIR="$work" "$build/server/vexmoor-scores" --db "$work/scores.sqlite" --host 127.0.0.1 --port 0 \
    --verifier "$build/vexmoor" --quiet >"$work/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do
    grep -q "serving http://" "$work/server.log" && break
    sleep 0.1
done
port=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.log" | head -n 1)
[ -n "$port" ] || { cat "$work/server.log" >&2; exit 2; }
echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$repo" rev-parse --short HEAD 2>/dev/null), load average $(cut -d' ' -f1-3 /proc/loadavg)"
timeout 300 /usr/bin/python3 "$repo/bench/scores/hostile_load.py" "${port##*:}" "$SERVER_PID"
code=$?
kill -TERM "$SERVER_PID"
wait "$SERVER_PID"
SERVER_PID=
exit $code
