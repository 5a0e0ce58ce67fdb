# test_scores_browser.sh -- the score server's page in a real headless browser (tests/server/browser_check.py),
# on the database SCORES_BACKEND names: a golden run submitted through the form shows in the table, a
# refused one shows its reason, and the page reads on a phone's width. The screenshots are kept in the
# build folder (server-screenshots/) to be looked at.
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
for shot in page-desktop page-phone; do
    [ -s "$shots/$shot.png" ] || fail "no screenshot $shot.png"
done
stop_scores
pass
