# test_scores_browser.sh -- the score server's page in a real headless browser (tests/server/browser_check.py),
# on the database SCORES_BACKEND names: a golden run submitted through the form shows in the table and a
# reload sends nothing again, a refused one shows its reason and keeps the name, and the page fits a
# phone's width. On PostgreSQL the database is then stopped under the server: the page says the hall of
# fame is unavailable for now, with 503. The screenshots are kept in the build folder
# (server-screenshots/) to be looked at.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
shots="$(dirname "$GAME")/server-screenshots/${SCORES_BACKEND:-sqlite}"
mkdir -p "$shots"
rm -f "$shots"/*.png

start_scores
# The browser's own files stay in the work folder.
HOME="$E2E_WORK/browser" /usr/bin/python3 "$E2E_REPO/tests/server/browser_check.py" "$SCORES_URL/" "Ace <Pilot>" \
    "$golden/800x600.vxr" "$golden/640x480-cheat.vxr" "$shots" || fail "the page in the browser (above)"
for shot in page-desktop page-refused page-phone page-phone-narrow; do
    [ -s "$shots/$shot.png" ] || fail "no screenshot $shot.png"
done
# The form's POST answers with a redirect to the page and the verdict in a cookie, shown once.
headers=$(curl -sS -o /dev/null -D - --max-time 180 --form-string "name=Curl" -F "replay=@$golden/640x480-cheat.vxr" \
    "$SCORES_URL/submit" | tr -d '\r')
grep -q "^HTTP/1.1 303" <<<"$headers" && grep -qi "^Location: /$" <<<"$headers" &&
    grep -qi "^Set-Cookie: vexmoor_verdict=R\." <<<"$headers" || fail "the form's answer is no redirect: $headers"

if [ "${SCORES_BACKEND:-sqlite}" = postgres ]; then
    postgres_stop
    status=$(curl -sS -o "$E2E_WORK/down.html" -w '%{http_code}' --max-time 60 "$SCORES_URL/")
    [ "$status" = 503 ] || fail "the page without its database: status $status"
    grep -q "No scores yet" "$E2E_WORK/down.html" && fail "the page without its database says there are no scores"
    HOME="$E2E_WORK/browser" /usr/bin/python3 "$E2E_REPO/tests/server/browser_check.py" --unavailable "$SCORES_URL/" \
        "$shots" || fail "the unavailable page in the browser (above)"
fi
stop_scores
pass
