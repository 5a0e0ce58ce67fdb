#!/usr/bin/env bash
# run_scores_kill.sh [KILLS] [sqlite|postgres] -- the score server killed with SIGKILL KILLS times (100) at
# random moments while submissions run: distinct real games (record_games) that it stores and damaged or
# -cheat ones that it refuses, sent one after another. After every kill the server starts again on the
# same database. Every answer is the one its file is owed (a game 201, a damaged or -cheat file a
# refusal). At the end: every submission that got a 201 is listed, with its name and its recording byte
# for byte; none that got a refusal is; one that got no answer (the kill came first) is either stored
# whole or not at all, and sent again it is stored or known; SQLite's integrity check passes.
# Prints its figures; exits 1 on the first broken promise.
# Environment: VEXMOOR_BUILD (build), GAMES_PER_KILL (40).
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${VEXMOOR_BUILD:-$repo/build}" && pwd)
kills=${1:-100}
backend=${2:-sqlite}
source "$repo/tools/setup.sh"
source "$repo/tests/e2e/lib/postgres.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-scores-kill.XXXXXX")
SERVER_PID=
SENDER_PID=
cleanup() {
    [ -n "$SENDER_PID" ] && kill -9 "$SENDER_PID" 2>/dev/null
    [ -n "$SERVER_PID" ] && kill -9 "$SERVER_PID" 2>/dev/null
    postgres_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL [run_scores_kill]: $*" >&2; exit 1; }

for program in vexmoor server/vexmoor-scores tests/record_games; do
    [ -x "$build/$program" ] || fail "not built: $build/$program"
done
unset DISPLAY  # the server's verifiers need no X display
case $backend in
sqlite) db="$work/scores.sqlite" ;;
postgres) postgres_start || fail "no PostgreSQL server"; db=$POSTGRES_URL ;;
*) fail "the backend is sqlite or postgres" ;;
esac

# The files to send: real games to store, refused ones mixed in (every fifth). The games are short (a
# verification takes a tenth of a second or less), so a server stores about twenty between two kills;
# GAMES_PER_KILL (40) a kill leave room, and running out fails the run rather than end it with fewer kills
# than asked for. They are played at four sizes, one after another in the queue, so that each size's list
# (at most 1000 rows) holds all that a run stores.
sizes=(640x480 800x600 1024x768 320x200)
games=$((kills * ${GAMES_PER_KILL:-40}))
per_size=$(((games + ${#sizes[@]} - 1) / ${#sizes[@]}))
mkdir -p "$work/games" "$work/record" "$work/answers"
for size in "${sizes[@]}"; do
    mkdir -p "$work/record/$size"
    (cd "$work/record" && "$build/tests/record_games" "$build/demo.dat" "$per_size" "$work/record/$size" "${size%x*}" "${size#*x}") ||
        fail "record_games at $size"
done
n=0
for i in $(seq 0 $((per_size - 1))); do
    for size in "${sizes[@]}"; do
        mv "$work/record/$size/game-$(printf %04d "$i").vxr" "$work/games/game-$(printf %05d "$n").vxr"
        n=$((n + 1))
    done
done
/usr/bin/python3 "$repo/tests/server/craft_recording.py" --mutations 11 $((n / 4)) "$work/games" \
    "$work/games/game-00000.vxr" "$work/games/game-00001.vxr" "$work/games/game-00002.vxr" || fail "craft_recording"
cp "$repo/tests/replay/golden/format3/640x480-cheat.vxr" "$work/games/refused-cheat.vxr"
# The queue: four games, then a damaged copy, and so on; the -cheat game early.
for i in $(seq 0 $((n - 1))); do
    echo "game-$(printf %05d "$i").vxr"
    [ $((i % 4)) = 3 ] && echo "mutation-$(printf %03d $((i / 4))).vxr"
    [ "$i" = 5 ] && echo refused-cheat.vxr
done >"$work/queue"

# The verifiers' work folders of a killed server stay behind until the next start removes them.
mkdir -p "$work/tmp"
start_server() {
    : >"$work/server.out"
    TMPDIR="$work/tmp" "$build/server/vexmoor-scores" --db "$db" --host 127.0.0.1 --port 0 --verifier "$build/vexmoor" --rate 1000000 --rate-all 100000000 \
        >"$work/server.out" 2>&1 &
    SERVER_PID=$!
    local tries
    for tries in $(seq 1 600); do
        grep -q "serving http://" "$work/server.out" && break
        kill -0 "$SERVER_PID" 2>/dev/null || fail "the server did not start on the database: $(cat "$work/server.out")"
        sleep 0.1
    done
    URL=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server.out" | head -n 1)
    [ -n "$URL" ] || fail "the server did not listen"
}

# send FILE: one submission; "FILE STATUS ID" goes to the results (STATUS 000 when no answer came).
send() {
    local status id
    status=$(curl -sS -o "$work/answer" -w '%{http_code}' --max-time 300 --form-string "name=Kill ${1%.vxr}" \
        -F "replay=@$work/games/$1" "$URL/api/v1/scores" 2>/dev/null)
    id=$(jq -r '.id // empty' "$work/answer" 2>/dev/null)
    [ "$status" = 201 ] || cp "$work/answer" "$work/answers/$1" 2>/dev/null
    echo "$1 ${status:-000} ${id:-0}" >>"$work/results"
}

# The sender goes through the queue from `next` until the server is gone.
sender() {
    local file
    tail -n +"$1" "$work/queue" | while read -r file; do
        send "$file"
        [ "$(tail -n 1 "$work/results" | cut -d' ' -f2)" = 000 ] && break
    done
}

: >"$work/results"
for kill in $(seq 1 "$kills"); do
    start_server
    next=$(($(wc -l <"$work/results") + 1))
    [ "$next" -gt "$(wc -l <"$work/queue")" ] && fail "the files to send were used up after $((kill - 1)) of $kills kills"
    sender "$next" &
    SENDER_PID=$!
    sleep "$(awk -v seed="$kill$RANDOM" 'BEGIN { srand(seed); printf "%.2f", 0.2 + rand() * 3 }')"
    kill -9 "$SERVER_PID"
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=
    wait "$SENDER_PID"
    SENDER_PID=
done
killed=$kill

# The promises, checked on a server started once more.
start_server
stored=0 refused=0 unknown=0
while read -r file status id; do
    case "$file:$status" in
    game-*:201)
        stored=$((stored + 1))
        curl -sS -f --max-time 60 "$URL/api/v1/scores/$id/replay" | cmp -s - "$work/games/$file" ||
            fail "$file got 201 (id $id) but its recording is not stored as sent"
        ;;
    *:000)
        unknown=$((unknown + 1))
        status=$(curl -sS -o "$work/answer" -w '%{http_code}' --max-time 300 --form-string "name=Again" \
            -F "replay=@$work/games/$file" "$URL/api/v1/scores")
        case "$file:$status" in
        game-*:201 | game-*:409 | mutation-*:422 | refused-*:422) ;;
        *) fail "$file got no answer when the server was killed; sent again: $status $(cat "$work/answer")" ;;
        esac
        ;;
    *:409) fail "$file was answered 409, but it is sent only once before the end" ;;
    mutation-*:422 | refused-*:422) refused=$((refused + 1)); echo "$file" >>"$work/refused" ;;
    *) fail "$file was answered $status: $(cat "$work/answers/$file" 2>/dev/null)" ;;
    esac
done <"$work/results"
listed=0
: >"$work/listed"
for size in "${sizes[@]}"; do
    curl -sS -f --max-time 60 -o "$work/list.json" "$URL/api/v1/scores?width=${size%x*}&height=${size#*x}&limit=1000" ||
        fail "the list of $size"
    rows=$(jq '.scores | length' "$work/list.json")
    [ "$rows" -lt 1000 ] || fail "the list of $size holds 1000 rows: the list may not show every stored game"
    listed=$((listed + rows))
    jq -r '.scores[].name' "$work/list.json" | grep -v '^Again$' | sed 's/^Kill //; s/$/.vxr/' >>"$work/listed"
done
sort -o "$work/listed" "$work/listed"
awk '$2 == 201 { print $1 }' "$work/results" | sort >"$work/answered"
comm -23 "$work/answered" "$work/listed" | head -n 1 | grep -q . && fail "a 201 is not listed: $(comm -23 "$work/answered" "$work/listed" | head -n 3)"
[ -s "$work/refused" ] && grep -qxF -f "$work/refused" "$work/listed" && fail "a refused submission is listed"
left=$(find "$work/tmp" -name submitted.vxr | wc -l)
[ "$left" = 0 ] || fail "$left submitted files of killed servers' verifiers are left in the work folders"
kill -TERM "$SERVER_PID"
wait "$SERVER_PID" || fail "the server did not stop cleanly at the end"
SERVER_PID=
[ -z "$(ls -A "$work/tmp")" ] || fail "the stopped server left its work folders: $(ls "$work/tmp")"
if [ "$backend" = sqlite ]; then
    [ "$(sqlite3 "$db" 'PRAGMA integrity_check')" = ok ] || fail "the SQLite file is damaged"
fi
echo "$killed kills ($backend): $(wc -l <"$work/results") submissions, $stored answered 201, $refused refused," \
    "$unknown without an answer (each stored whole or not at all); $listed rows listed"
echo "PASS [run_scores_kill]"
