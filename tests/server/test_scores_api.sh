# test_scores_api.sh -- the score server as a player and a client meet it, on the database SCORES_BACKEND
# names (sqlite or postgres): the golden runs are played again and stored, every refusal gets its status
# and its reason, the lists and the downloads round-trip byte for byte (and a download plays back with the
# game), a network is held to its submissions a minute (through trusted proxies only), the health check
# and the log lines answer, a restart after SIGTERM keeps everything, and (on PostgreSQL) the health check
# says 503 once the database is gone.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
older="$E2E_REPO/tests/replay/golden"
work="$E2E_WORK"

start_scores --rate 1000 --rate-all 100000 --verify-wall 120

# A file that claims a game the server has not stored, but whose playback parts from it: refused by the
# verifier. (Once the game is stored, such a file claims a stored game: 409 before it is played.)
craft "$golden/640x480.vxr" "$work/differs.vxr" --flip-checkpoint 3
expect_refusal 422 "the game differs from the recording at tick 128" Forger "$work/differs.vxr"

# The finished golden runs are stored, with the score and ticks the game counted when it played them again.
for run in 640x480 800x600; do
    submit "Pilot $run" "$golden/$run.vxr"
    [ "$SUBMIT_STATUS" = 201 ] || fail "$run: status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"
    [ "$(json "$SUBMIT_BODY" '.name')" = "Pilot $run" ] || fail "$run: the name"
    [ "$(json "$SUBMIT_BODY" '.score')" = "$(recorded_score "$golden/$run.vxr")" ] || fail "$run: the score"
    [ "$(json "$SUBMIT_BODY" '.ticks')" = "$(recorded_ticks "$golden/$run.vxr")" ] || fail "$run: the ticks"
    [ "$(json "$SUBMIT_BODY" '"\(.width)x\(.height)"')" = "$run" ] || fail "$run: the size"
    [ "$(json "$SUBMIT_BODY" '.rank')" = 1 ] || fail "$run: the rank"
    json "$SUBMIT_BODY" '.id' >"$work/$run.id"
done

# Every refusal, each with its status and reason.
craft "$golden/640x480.vxr" "$work/abandoned.vxr" --end 1
craft "$golden/640x480.vxr" "$work/newer.vxr" --version 9
craft "$golden/640x480.vxr" "$work/cut.vxr" --cut 100 --keep-crc
craft "$golden/640x480.vxr" "$work/damaged.vxr" --flip-checkpoint 2 --keep-crc
craft "$golden/640x480.vxr" "$work/unranked.vxr" --size 1000x480
head -c 2000000 /dev/zero >"$work/large.vxr"
expect_refusal 422 "-cheat" Cheater "$golden/640x480-cheat.vxr"
expect_refusal 422 "abandoned with Escape: only finished games count" Quitter "$work/abandoned.vxr"
expect_refusal 409 "this game was submitted before" Copycat "$golden/640x480.vxr"
expect_refusal 422 "the file was recorded by an older version of the game (replay format 1)" Veteran "$older/640x480.vxr"
expect_refusal 422 "the file was recorded by an older version of the game (replay format 2)" Veteran "$older/format2/640x480-bulk.vxr"
expect_refusal 422 "the file is not a replay of this game" Painter "$E2E_REPO/docs/screenshots/title.png"
expect_refusal 422 "the file was written by a newer version of the game" Futurist "$work/newer.vxr"
expect_refusal 422 "the file is cut short" Hasty "$work/cut.vxr"
expect_refusal 422 "the file is damaged (its checksum does not match)" Clumsy "$work/damaged.vxr"
expect_refusal 422 "played at 1000 x 480, a size this hall of fame does not rank" Stretcher "$work/unranked.vxr"
expect_refusal 413 "too large" Hoarder "$work/large.vxr"
expect_refusal 400 "the name is empty" "" "$golden/800x600-cheat.vxr"
expect_refusal 400 "longer than 20 characters" "Twenty-one characters" "$golden/800x600-cheat.vxr"
expect_refusal 400 "the name holds a character that does not print (U+3164)" "$(printf '\xe3\x85\xa4')" "$golden/800x600-cheat.vxr"

# The lists: one row per size, the stored rows as submitted; nothing refused among them.
for run in 640x480 800x600; do
    list "${run%x*}" "${run#*x}"
    [ "$(json "$work/list.json" '.scores | length')" = 1 ] || fail "$run: the list holds $(cat "$work/list.json")"
    [ "$(json "$work/list.json" '.scores[0].id')" = "$(cat "$work/$run.id")" ] || fail "$run: the listed id"
    [ "$(json "$work/list.json" '.scores[0].name')" = "Pilot $run" ] || fail "$run: the listed name"
done
list 1024 768
[ "$(json "$work/list.json" '.scores | length')" = 0 ] || fail "a size nobody played has scores"
status=$(curl -sS -o /dev/null -w '%{http_code}' --max-time 60 "$SCORES_URL/api/v1/scores?width=640")
[ "$status" = 400 ] || fail "a list without a height: status $status"

# The downloads are the files, byte for byte, and the game plays them back.
for run in 640x480 800x600; do
    curl -sS -f --max-time 60 -o "$work/download-$run.vxr" "$SCORES_URL/api/v1/scores/$(cat "$work/$run.id")/replay" ||
        fail "$run: the download"
    cmp "$work/download-$run.vxr" "$golden/$run.vxr" || fail "$run: the download differs from the file submitted"
done
(cd "$work" && "$GAME" -replay "$work/download-640x480.vxr" -verify) >"$work/verify.out" 2>&1 ||
    fail "the downloaded recording does not play back: $(cat "$work/verify.out")"
status=$(curl -sS -o /dev/null -w '%{http_code}' --max-time 60 "$SCORES_URL/api/v1/scores/999999/replay")
[ "$status" = 404 ] || fail "the recording of a score that does not exist: status $status"

# A network (/24) is held to its submissions a minute; behind a trusted proxy, the address the proxy names
# counts, and a client that is no proxy names nothing.
stop_scores
start_scores --rate 2 --trusted-proxy 127.0.0.1
for address in 192.0.2.7 192.0.2.8; do
    submit Again "$golden/640x480.vxr" -H "X-Forwarded-For: $address"
    [ "$SUBMIT_STATUS" = 409 ] || fail "a submission within the limit from $address: status $SUBMIT_STATUS"
done
expect_refusal 429 "at most 2 a minute" Again "$golden/640x480.vxr" -H "X-Forwarded-For: 192.0.2.99"
submit Again "$golden/640x480.vxr" -H "X-Forwarded-For: 198.51.100.8"
[ "$SUBMIT_STATUS" = 409 ] || fail "another network is not held to the first one's limit: status $SUBMIT_STATUS"
named() { grep -q "198.51.100.8 POST /api/v1/scores 409" "$E2E_WORK/scores.out"; }
wait_until 10 "the log to name the client behind the proxy" named
stop_scores
start_scores --rate 2 --trusted-proxy 127.0.0.2
for attempt in 1 2; do
    submit Again "$golden/640x480.vxr" --interface 127.9.0.1 -H "X-Forwarded-For: 192.0.2.$attempt"
    [ "$SUBMIT_STATUS" = 409 ] || fail "submission $attempt from an untrusted peer: status $SUBMIT_STATUS"
done
expect_refusal 429 "at most 2 a minute" Again "$golden/640x480.vxr" --interface 127.9.0.1 -H "X-Forwarded-For: 203.0.113.1"

# The health check, and one log line per request with its verdict (written once the answer has gone).
status=$(curl -sS -o "$work/health.json" -w '%{http_code}' --max-time 60 "$SCORES_URL/healthz")
[ "$status" = 200 ] && [ "$(cat "$work/health.json")" = '{"status":"ok"}' ] || fail "/healthz: $status $(cat "$work/health.json")"
logged() { grep -Eq "$1" "$E2E_WORK/scores.out" "$E2E_WORK/scores.log" 2>/dev/null; }
wait_until 10 "the log line of the refusal" logged \
    '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z 127\.9\.0\.1 POST /api/v1/scores 429 [0-9]+ [0-9.]+ ms refused: too many submissions'
wait_until 10 "the log line of /healthz" logged ' 127\.0\.0\.1 GET /healthz 200 15 [0-9.]+ ms$'
logged 'POST /api/v1/scores 201 [0-9]+ [0-9.]+ ms stored: id [0-9]+ score -?[0-9]+ rank 1$' || fail "no log line of a stored submission"

# A restart keeps everything.
stop_scores
start_scores
for run in 640x480 800x600; do
    list "${run%x*}" "${run#*x}"
    [ "$(json "$work/list.json" '.scores[0].id')" = "$(cat "$work/$run.id")" ] || fail "$run: lost in the restart"
    curl -sS -f --max-time 60 "$SCORES_URL/api/v1/scores/$(cat "$work/$run.id")/replay" | cmp - "$golden/$run.vxr" ||
        fail "$run: the recording changed in the restart"
done

# With the database gone, the health check says so (PostgreSQL: its server stopped under the running one).
if [ "${SCORES_BACKEND:-sqlite}" = postgres ]; then
    postgres_stop
    status=$(curl -sS -o "$work/health.json" -w '%{http_code}' --max-time 60 "$SCORES_URL/healthz")
    [ "$status" = 503 ] || fail "/healthz without its database: status $status: $(cat "$work/health.json")"
    [[ "$(json "$work/health.json" .error)" == "the database does not answer: "* ]] ||
        fail "/healthz without its database: $(cat "$work/health.json")"
fi
stop_scores
pass
