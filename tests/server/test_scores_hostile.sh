# test_scores_hostile.sh -- the score server under hostile input, on the database SCORES_BACKEND names:
# damaged recordings (the reader's fuzz corpus when one is at hand, and damaged copies of the golden
# runs), crafted files (sizes the game cannot play, huge effects-step counts, a file of no tick that
# claims a score), oversized and damaged requests, slow clients and more connections at once than the
# server takes (tests/server/hostile_client.py), and names with markup and SQL quotes. The server answers
# every one and keeps serving; nothing it should refuse is stored; the names come back as typed and the
# page shows them as text.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
work="$E2E_WORK"
REQUEST_SECONDS=3
PER_PREFIX=8
READ_TIMEOUT=2

start_scores --rate 100000 --rate-all 100000 --verify-cpu 4 --verify-wall 30 --request-seconds $REQUEST_SECONDS --read-timeout $READ_TIMEOUT --per-prefix $PER_PREFIX

# Two names that would break a page or a query built by pasting text; they are stored as typed.
markup="<b>x</b><script>"
quotes="'); DROP TABLE x;--"
submit "$markup" "$golden/640x480.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "a name with markup: status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"
submit "$quotes" "$golden/800x600.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "a name with SQL quotes: status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"

# Recordings the server must refuse, whatever is wrong with them: every answer is a refusal.
mkdir -p "$work/hostile"
craft --mutations 7 24 "$work/hostile" "$golden/640x480.vxr" "$golden/800x600.vxr"
for size in 8000x16 16x16 6000x6000 1x1; do
    craft "$golden/640x480.vxr" "$work/hostile/size-$size.vxr" --size "$size"
done
craft --make steps 100000 3000 640x480 "$work/hostile/huge-steps.vxr"
craft --make zero-ticks 99999 "$work/hostile/zero-ticks.vxr"
corpus=${SCORES_FUZZ_CORPUS:-$E2E_REPO/build-fuzz/corpus/fuzz_replay_file}
if [ -d "$corpus" ]; then
    # The fuzzer may be rewriting its corpus right now: a snapshot of what is there, at most 40 files.
    find "$corpus" -maxdepth 1 -type f | head -n 40 | while read -r file; do cp "$file" "$work/hostile/corpus-$(basename "$file")" 2>/dev/null; done
    echo "with $(ls "$work/hostile" | grep -c '^corpus-') files of the fuzz corpus"
fi
refused=0
for file in "$work/hostile"/*; do
    submit Hostile "$file"
    case "$SUBMIT_STATUS" in
    409 | 413 | 422) refused=$((refused + 1)) ;;
    *) fail "$(basename "$file"): status $SUBMIT_STATUS, expected a refusal: $(cat "$SUBMIT_BODY")" ;;
    esac
done
echo "$refused hostile recordings refused"
head -c 3000000 /dev/urandom >"$work/large.vxr"
expect_refusal 413 "too large" Hoarder "$work/large.vxr"

# Requests no browser sends, and slow clients.
/usr/bin/python3 "$E2E_REPO/tests/server/hostile_client.py" "${SCORES_URL##*:}" $REQUEST_SECONDS $READ_TIMEOUT $PER_PREFIX "$SCORES_PID" ||
    fail "the server did not stand the hostile requests (above)"

# Connections in all: with a cap of 16, the 17th is told 503 at once.
stop_scores
start_scores --max-connections 16 --rate-all 100000
/usr/bin/python3 "$E2E_REPO/tests/server/hostile_client.py" "${SCORES_URL##*:}" --total-cap 16 ||
    fail "the server did not hold its cap on connections (above)"

# Nothing refused was stored: the two tables hold the two names, as typed, and no other size has a table.
list 640 480
[ "$(json "$work/list.json" '[.scores[].name] | join("|")')" = "$markup" ] || fail "640 x 480 holds $(cat "$work/list.json")"
list 800 600
[ "$(json "$work/list.json" '[.scores[].name] | join("|")')" = "$quotes" ] || fail "800 x 600 holds $(cat "$work/list.json")"
curl -sS -f --max-time 60 -o "$work/page.html" "$SCORES_URL/" || fail "the page is not served"
# (Besides the daily table of today, which no game here entered.)
[ "$(grep '&times;' "$work/page.html" | grep -vc 'Daily game of')" = 2 ] || fail "the page has other tables than 640 x 480 and 800 x 600"
grep -q '&lt;b&gt;x&lt;/b&gt;&lt;script&gt;' "$work/page.html" || fail "the name with markup is not shown as text"
grep -q '<b>x</b>' "$work/page.html" && fail "the name with markup became markup on the page"
grep -q '&#39;); DROP TABLE x;--' "$work/page.html" || fail "the name with quotes is not shown as typed"
stop_scores
pass
