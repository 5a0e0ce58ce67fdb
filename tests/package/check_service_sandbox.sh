#!/usr/bin/env bash
# check_service_sandbox.sh SCORES_DEB GAME_DEB -- the score server's systemd unit, as far as it can be
# checked without systemd running the machine: systemd-analyze verifies it and rates its exposure at 2.5 or
# less ("OK"); then the packaged server, run as an unprivileged user as the service is, with the packaged
# game as its verifier, stores a recording and refuses another under strace, and every system call, socket,
# mapping and file it and its verifiers used would pass the unit's sandbox (sandbox_trace.py). The trace's
# check is tried on the unit with setpriority taken out of its filter first: it must see the verifier's
# call refused.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
game_deb=${2:?usage: check_service_sandbox.sh SCORES_DEB GAME_DEB}
check_lintian=no  # the package's own check runs it
source "$here/package_check.sh" check_service_sandbox "${1:-}"
server=
trap 'rm -rf "$work"; [ -n "$server" ] && kill -9 $(pgrep -P "$server") "$server" 2>/dev/null' EXIT
repo=$(cd "$here/../.." && pwd)
dpkg-deb -x "$game_deb" "$root" || { fail "dpkg-deb -x $game_deb"; exit 1; }
unit="$root/usr/lib/systemd/system/vexmoor-scores.service"

# The unit's syntax and settings. verify wants the program where ExecStart names it: the unpacked one.
sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$unit" >"$work/vexmoor-scores.service"
systemd-analyze verify --man=no "$work/vexmoor-scores.service" || fail "systemd-analyze verify"
# The threshold is the exposure times ten.
security=$(systemd-analyze security --offline=true --root="$root" --threshold=25 vexmoor-scores.service 2>&1) ||
    fail "the exposure is above 2.5: $(tail -n 1 <<<"$security")"
grep -E "Overall exposure level for vexmoor-scores.service: [0-9.]+ OK" <<<"$security" ||
    fail "no OK exposure: $(tail -n 1 <<<"$security")"

# The server as the service runs it: an unprivileged user, its state folder and a private /tmp the only
# places it writes.
state="$work/state"
mkdir -p "$state" "$work/tmp"
run_as=()
if [ "$(id -u)" = 0 ]; then
    chown nobody "$state" "$work/tmp"
    chmod 755 "$work" "$root"
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
env -u DISPLAY TMPDIR="$work/tmp" strace -f -qq -s 256 -o "$work/trace" "${run_as[@]}" \
    "$root/usr/bin/vexmoor-scores" --db "$state/scores.sqlite" --host 127.0.0.1 --port 0 \
    --verifier "$root/usr/lib/games/vexmoor/bin/vexmoor" >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 1 600); do
    grep -q "serving http://" "$work/server.out" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.out" | head -n 1)
[ -n "$url" ] || { fail "the server did not start: $(cat "$work/server.out")"; kill "$server" 2>/dev/null; exit 1; }
golden="$repo/tests/replay/golden"
stored=$(curl -sS -o "$work/stored.json" -w '%{http_code}' --max-time 180 --form-string name=Ann \
    -F "replay=@$golden/640x480.vxr" "$url/api/v1/scores")
[ "$stored" = 201 ] || fail "a finished game was not stored: $stored $(cat "$work/stored.json")"
refused=$(curl -sS -o "$work/refused.json" -w '%{http_code}' --max-time 180 --form-string name=Bob \
    -F "replay=@$golden/800x600-cheat.vxr" "$url/api/v1/scores")
[ "$refused" = 422 ] || fail "a game played with -cheat: $refused $(cat "$work/refused.json")"
# SIGTERM to the server itself (strace's child), which strace reports with its exit code.
kill -TERM "$(pgrep -P "$server")"
wait "$server" || fail "the server did not stop cleanly on SIGTERM: $(tail -n 3 "$work/server.out")"
server=
grep -q 'execve(".*/bin/vexmoor", \[.*"-verify"' "$work/trace" || fail "no verifier in the trace"

# The trace's check sees a call the unit refuses.
sed 's/^SystemCallFilter=setrlimit setpriority$/SystemCallFilter=setrlimit/' "$unit" >"$work/narrow.service"
narrow=$(python3 "$here/sandbox_trace.py" "$work/narrow.service" "$work/trace" "$state" "$work/tmp")
grep -q "setpriority is not allowed" <<<"$narrow" ||
    fail "the trace's check did not refuse setpriority to a unit without it"
python3 "$here/sandbox_trace.py" "$unit" "$work/trace" "$state" "$work/tmp" ||
    fail "the server or its verifier did what the unit's sandbox refuses"
finish_check
