#!/usr/bin/env bash
# check_service_sandbox.sh SCORES_DEB GAME_DEB -- the score server's systemd unit, as far as it can be
# checked without systemd running the machine: systemd-analyze verifies it and rates its exposure at 2.5 or
# less ("OK"); then the packaged server, run as an unprivileged user as the service is, with the packaged
# game as its verifier, stores a recording and refuses another under strace, and every system call, socket,
# mapping and file it, its verifiers and its video renderer used would pass the unit's sandbox
# (sandbox_trace.py). It does so
# twice: on SQLite in its state folder, and on a PostgreSQL server of its own that asks for a password,
# reached over its local socket the way README.md tells operators (a connection service named in the
# connection string, the password in a PGPASSFILE), with the password nowhere on the server's command line.
# The trace's check is tried on the unit with setpriority taken out of its filter first: it must see the
# verifier's call refused.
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

# traced_run NAME DB [NAME=VALUE...]: the server as the service runs it (an unprivileged user; its state
# folder and a private /tmp the only places it writes), on the database DB with the environment given,
# under strace; a finished game stored, a -cheat one refused, SIGTERM; then its trace held to the unit.
# The first run's trace also tries the check on a narrower unit.
traced_run() {
    local name=$1 db=$2
    shift 2
    local state="$work/$name/state" tmp="$work/$name/tmp" trace="$work/$name/trace" out="$work/$name/server.out"
    mkdir -p "$state" "$tmp"
    local run_as=()
    if [ "$(id -u)" = 0 ]; then
        chown nobody "$state" "$tmp"
        chmod 755 "$work" "$work/$name" "$root"
        run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    # In the state folder, as the unit's WorkingDirectory.
    (cd "$state" && exec env -u DISPLAY TMPDIR="$tmp" "$@" strace -f -qq -s 256 -o "$trace" "${run_as[@]}" \
        "$root/usr/bin/vexmoor-scores" --db "$db" --host 127.0.0.1 --port 0 \
        --verifier "$root/usr/lib/games/vexmoor/bin/vexmoor") >"$out" 2>&1 &
    server=$!
    local url tries
    for tries in $(seq 1 600); do
        grep -q "serving http://" "$out" && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    url=$(grep -o 'http://127.0.0.1:[0-9]*' "$out" | head -n 1)
    if [ -z "$url" ]; then
        fail "$name: the server did not start: $(cat "$out")"
        return 1
    fi
    local pid
    pid=$(pgrep -P "$server")
    if [ -n "${secret:-}" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -F "$secret"; then
        fail "$name: the password is on the server's command line"
    fi
    local golden="$repo/tests/replay/golden/format3" stored refused  # the format the server ranks
    stored=$(curl -sS -o "$work/$name/stored.json" -w '%{http_code}' --max-time 180 --form-string name=Ann \
        -F "replay=@$golden/640x480.vxr" "$url/api/v1/scores")
    [ "$stored" = 201 ] || fail "$name: a finished game was not stored: $stored $(cat "$work/$name/stored.json")"
    refused=$(curl -sS -o "$work/$name/refused.json" -w '%{http_code}' --max-time 180 --form-string name=Bob \
        -F "replay=@$golden/800x600-cheat.vxr" "$url/api/v1/scores")
    [ "$refused" = 422 ] || fail "$name: a game played with -cheat: $refused $(cat "$work/$name/refused.json")"
    # The stored game enters the first 10 places: its video is rendered in the background, in the state
    # folder (SQLite: beside the database; PostgreSQL: the working directory's videos/).
    local id video
    id=$(jq -r .id "$work/$name/stored.json")
    for tries in $(seq 1 3000); do
        video=$(curl -sS -o /dev/null -w '%{http_code}' --max-time 60 "$url/api/v1/scores/$id/video")
        [ "$video" = 200 ] && break
        sleep 0.1
    done
    [ "$video" = 200 ] || fail "$name: the stored game's video was not rendered: $(tail -n 3 "$out")"
    # SIGTERM to the server itself (strace's child), which strace reports with its exit code.
    kill -TERM "$pid"
    wait "$server" || fail "$name: the server did not stop cleanly on SIGTERM: $(tail -n 3 "$out")"
    server=
    grep -q 'execve(".*/bin/vexmoor", \[.*"-verify"' "$trace" || fail "$name: no verifier in the trace"
    grep -q 'execve(".*/bin/vexmoor", \[.*"-video"' "$trace" || fail "$name: no renderer in the trace"

    if [ "$name" = sqlite ]; then
        sed 's/^SystemCallFilter=setrlimit setpriority set_mempolicy$/SystemCallFilter=setrlimit set_mempolicy/' "$unit" >"$work/narrow.service"
        local narrow
        narrow=$(python3 "$here/sandbox_trace.py" "$work/narrow.service" "$trace" "$state" "$tmp")
        grep -q "setpriority is not allowed" <<<"$narrow" ||
            fail "the trace's check did not refuse setpriority to a unit without it"
    fi
    echo "$name:"
    python3 "$here/sandbox_trace.py" "$unit" "$trace" "$state" "$tmp" ||
        fail "$name: the server or its verifier did what the unit's sandbox refuses"
}

traced_run sqlite "$work/sqlite/state/scores.sqlite"

# PostgreSQL with a password, as an operator sets it up: a role that must give its password, a connection
# service file naming the server, a password file only the service's user can read.
source "$repo/tests/e2e/lib/postgres.sh"
trap 'postgres_stop; rm -rf "$work"; [ -n "$server" ] && kill -9 $(pgrep -P "$server") "$server" 2>/dev/null' EXIT
if postgres_start; then
    secret="pw-$RANDOM$RANDOM"
    port=${POSTGRES_URL##*:}
    port=${port%%/*}
    psql -q -v ON_ERROR_STOP=1 "$POSTGRES_URL" -c "CREATE ROLE scores LOGIN PASSWORD '$secret'" \
        -c "CREATE DATABASE vexmoor OWNER scores" >/dev/null || fail "could not make the role and the database"
    # The role alone must give its password, over the local socket too.
    hba="$POSTGRES_DIR/data/pg_hba.conf"
    { echo "local all scores scram-sha-256"; echo "host all scores 127.0.0.1/32 scram-sha-256"; cat "$hba"; } >"$hba.new"
    cat "$hba.new" >"$hba"
    "${POSTGRES_RUN[@]}" "$(postgres_bin)/pg_ctl" -D "$POSTGRES_DIR/data" reload >/dev/null || fail "pg_ctl reload"
    chmod 755 "$POSTGRES_DIR"  # its socket, for the service's user
    settings="$work/etc"
    mkdir -p "$settings"
    printf '[vexmoor-scores]\nhost=%s\nport=%s\ndbname=vexmoor\nuser=scores\n' "$POSTGRES_DIR" "$port" >"$settings/pg_service.conf"
    printf '*:*:vexmoor:scores:%s\n' "$secret" >"$settings/pgpass"
    chmod 600 "$settings/pgpass"
    [ "$(id -u)" = 0 ] && chown nobody "$settings/pgpass"
    chmod 755 "$settings"
    # Without the password file the role is refused: the password file is what lets the server in.
    if PGSERVICEFILE="$settings/pg_service.conf" PGPASSFILE=/nonexistent psql -w "postgresql://?service=vexmoor-scores" \
        -c 'SELECT 1' >/dev/null 2>&1; then
        fail "PostgreSQL let the role in without its password"
    fi
    traced_run postgres "postgresql://?service=vexmoor-scores" PGSERVICEFILE="$settings/pg_service.conf" \
        PGPASSFILE="$settings/pgpass"
    grep -qE '^[0-9]+ +socket\(AF_UNIX' "$work/postgres/trace" || fail "postgres: the server did not use the local socket"
else
    fail "could not start a PostgreSQL server"
fi
finish_check
