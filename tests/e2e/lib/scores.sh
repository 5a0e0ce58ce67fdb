# scores.sh -- the score server for end-to-end tests: its database (a SQLite file, or a PostgreSQL server
# of the test's own when SCORES_BACKEND=postgres), the server started on a free loopback port with this
# test's game as its verifier and this test's X display, submissions and requests through curl, and
# recordings changed for the refusals. Sourced by harness.sh.
#
#   scores_database           SCORES_DB: where the server keeps its scores for the whole test
#   start_scores [OPTIONS]    SCORES_URL once it listens (the options go to the server)
#   stop_scores               SIGTERM; fails unless it ends with exit code 0
#   scores_videos             the folder of its videos
#   submit NAME FILE [CURL_OPTIONS...]      SUBMIT_STATUS and SUBMIT_BODY (a file)
#   expect_refusal STATUS REASON NAME FILE  fails unless the answer is STATUS with REASON in its error

SCORES_PID=
SCORES_TOOLS=$(cd "$E2E_LIB/../../server" && pwd)

scores_database() {
    case "${SCORES_BACKEND:-sqlite}" in
    sqlite) SCORES_DB="$E2E_WORK/scores.sqlite" ;;
    postgres)
        source "$E2E_LIB/postgres.sh"
        at_exit postgres_stop
        postgres_start || fail "could not start a PostgreSQL server"
        SCORES_DB=$POSTGRES_URL
        ;;
    *) fail "SCORES_BACKEND is sqlite or postgres, not $SCORES_BACKEND" ;;
    esac
    SCORES_SERVER=${SCORES_SERVER:-$(dirname "$GAME")/server/vexmoor-scores}
    [ -x "$SCORES_SERVER" ] || fail "the score server $SCORES_SERVER is not built"
    at_exit '[ -n "$SCORES_PID" ] && kill -9 "$SCORES_PID" 2>/dev/null'
}

_scores_listening() { grep -q "serving http://" "$E2E_WORK/scores.out"; }

start_scores() {
    : >"$E2E_WORK/scores.out"
    # With no X display: the game's quick check needs none. In the work folder, where a server on
    # PostgreSQL keeps its videos unless told otherwise (scores_videos).
    (cd "$E2E_WORK" && exec env -u DISPLAY TMPDIR="$E2E_WORK" "$SCORES_SERVER" --db "$SCORES_DB" --host 127.0.0.1 --port 0 \
        --verifier "$GAME" "$@") >"$E2E_WORK/scores.out" 2>&1 &
    SCORES_PID=$!
    wait_until 120 "the score server to listen" _scores_listening
    kill -0 "$SCORES_PID" 2>/dev/null || fail "the score server ended: $(cat "$E2E_WORK/scores.out")"
    SCORES_URL=$(grep -o 'http://127.0.0.1:[0-9]*' "$E2E_WORK/scores.out" | head -n 1)
}

# scores_videos: the folder where the server keeps its videos by default.
scores_videos() {
    case "${SCORES_BACKEND:-sqlite}" in
    sqlite) echo "$SCORES_DB-videos" ;;
    postgres) echo "$E2E_WORK/videos" ;;
    esac
}

_scores_ended() { ! kill -0 "$SCORES_PID" 2>/dev/null; }

stop_scores() {
    kill -TERM "$SCORES_PID"
    wait_until 60 "the score server to stop" _scores_ended
    local code=0
    wait "$SCORES_PID" || code=$?
    SCORES_PID=
    cat "$E2E_WORK/scores.out" >>"$E2E_WORK/scores.log"
    [ "$code" = 0 ] || fail "the score server ended with exit code $code on SIGTERM: $(tail -n 5 "$E2E_WORK/scores.out")"
    grep -q "stopped" "$E2E_WORK/scores.out" || fail "the score server did not say it stopped"
}

submit() {
    local name=$1 file=$2
    shift 2
    SUBMIT_BODY="$E2E_WORK/answer.json"
    SUBMIT_STATUS=$(curl -sS -o "$SUBMIT_BODY" -w '%{http_code}' --max-time 180 --form-string "name=$name" \
        -F "replay=@$file" "$@" "$SCORES_URL/api/v1/scores")
}

# json FILE FILTER: what the jq filter gives for the JSON document in FILE, as raw text.
json() { jq -r "$2" "$1"; }

expect_refusal() {
    local status=$1 reason=$2
    shift 2
    submit "$@"
    local error
    error=$(json "$SUBMIT_BODY" .error 2>/dev/null)
    [ "$SUBMIT_STATUS" = "$status" ] || fail "$2 ($1): status $SUBMIT_STATUS, expected $status: $(cat "$SUBMIT_BODY")"
    [[ "$error" == *"$reason"* ]] || fail "$2 ($1): the reason \"$error\" does not say \"$reason\""
}

# list W H [LIMIT]: the table of one screen size into $E2E_WORK/list.json; fails unless 200.
list() {
    local status
    status=$(curl -sS -o "$E2E_WORK/list.json" -w '%{http_code}' --max-time 60 \
        "$SCORES_URL/api/v1/scores?width=$1&height=$2&limit=${3:-100}")
    [ "$status" = 200 ] || fail "the list of $1 x $2: status $status"
}

# craft IN OUT [OPTIONS...]: a changed copy of a recording (tests/server/craft_recording.py).
craft() { /usr/bin/python3 "$SCORES_TOOLS/craft_recording.py" "$@" || fail "could not craft a recording: $*"; }
