# test_scores_busy.sh -- the score server with every verifier busy, on the database SCORES_BACKEND names:
# with one verifier and a queue of one (a stand-in verifier that plays the game after a pause), a third
# submission is answered 503 at once with Retry-After while lists are answered meanwhile; then the server
# is killed with SIGKILL while it verifies, which leaves its verifiers' work folders (the submitted files)
# behind, the next start removes them, and a server started beside a running one leaves the running one's
# folders alone.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
work="$E2E_WORK"

# The game after a pause, so that the slots stay taken for as long as the test needs them.
cat >"$work/slow-verifier" <<SLOW
#!/bin/sh
/bin/sleep 6
exec "$GAME" "\$@"
SLOW
chmod +x "$work/slow-verifier"
start_scores --verifier "$work/slow-verifier" --verifiers 1 --queue 1 --rate 1000

submit_in_background() {  # NAME FILE OUT: the status into OUT.status, the answer into OUT
    curl -sS -o "$3" -w '%{http_code}' --max-time 60 --form-string "name=$1" -F "replay=@$2" \
        "$SCORES_URL/api/v1/scores" >"$3.status" &
}
verifying() { find "$work" -name submitted.vxr | grep -q .; }
submit_in_background First "$golden/640x480.vxr" "$work/first.json"
first=$!
wait_until 20 "the first verification to start" verifying
submit_in_background Second "$golden/800x600.vxr" "$work/second.json"
second=$!
sleep 0.5
started=${EPOCHREALTIME/./}
status=$(curl -sS -D "$work/busy.headers" -o "$work/busy.json" -w '%{http_code}' --max-time 60 --form-string "name=Third" \
    -F "replay=@$golden/640x480-cheat.vxr" "$SCORES_URL/api/v1/scores")
took=$(((${EPOCHREALTIME/./} - started) / 1000))
[ "$status" = 503 ] || fail "a submission with the verifier busy and the queue full: status $status: $(cat "$work/busy.json")"
[ "$took" -lt 2000 ] || fail "the 503 took $took ms: it should come at once"
grep -qi '^Retry-After: [0-9]' "$work/busy.headers" || fail "the 503 has no Retry-After: $(cat "$work/busy.headers")"
[[ "$(json "$work/busy.json" .error)" == *"busy"* ]] || fail "the 503's reason: $(cat "$work/busy.json")"
started=${EPOCHREALTIME/./}
list 640 480
took=$(((${EPOCHREALTIME/./} - started) / 1000))
[ "$took" -lt 2000 ] || fail "a list beside the waiting submissions took $took ms"
wait "$first" "$second"
[ "$(cat "$work/first.json.status")" = 201 ] || fail "the first submission: $(cat "$work/first.json")"
[ "$(cat "$work/second.json.status")" = 201 ] || fail "the queued submission: $(cat "$work/second.json")"

# Killed while verifying: the work folders stay behind. (SQLite files of their own from here on, so that
# the golden runs are new to the servers again.)
stop_scores
start_scores --verifier "$work/slow-verifier" --rate 1000 --db "$work/killed.sqlite"
submit_in_background Fourth "$golden/640x480.vxr" "$work/fourth.json"
wait_until 20 "a verification to start" verifying
kill -9 "$SCORES_PID"
wait "$SCORES_PID" 2>/dev/null
SCORES_PID=
verifying || fail "no work folder was left by the killed server: this test shows nothing"
left=$(find "$work" -maxdepth 1 -name 'vexmoor-scores.*' | wc -l)

# The next start removes them; a server started while it runs leaves its folders alone.
start_scores --verifier "$work/slow-verifier" --rate 1000 --db "$work/beside.sqlite"
beside=$SCORES_PID
grep -q "removed $left work folders left by a server that was killed" "$work/scores.out" ||
    fail "the restart did not say it removed the $left work folders: $(cat "$work/scores.out")"
[ -z "$(find "$work" -name submitted.vxr)" ] || fail "work folders are left after the restart: $(find "$work" -name submitted.vxr)"
submit_in_background Fifth "$golden/800x600.vxr" "$work/fifth.json"
wait_until 20 "the first server to verify" verifying
ours=$(dirname "$(find "$work" -name submitted.vxr | head -n 1)")
cat "$work/scores.out" >>"$work/scores.log"
SCORES_PID=
start_scores --rate 1000 --db "$work/killed.sqlite"
grep -q "removed" "$work/scores.out" && fail "a server started beside another removed folders: $(cat "$work/scores.out")"
[ -d "$ours" ] || fail "the second server removed the work folder of the server running beside it"
wait_until 30 "the server beside to answer" test -s "$work/fifth.json.status"
kill -TERM "$beside"
wait "$beside" 2>/dev/null
[ -z "$(find "$work" -name submitted.vxr)" ] || fail "work folders are left: $(find "$work" -name submitted.vxr)"
stop_scores
[ -z "$(find "$work" -maxdepth 1 -name 'vexmoor-scores.*')" ] || fail "a stopped server left its work area behind"
pass
