# test_scores_daily.sh -- the daily tables of the score server, on the database SCORES_BACKEND names
# (sqlite or postgres), with the server's clock held at noon of a fixed day by the test hook: real daily
# games (the game's world played by record_games) of today and yesterday are verified and ranked in their
# dates' tables and in no all-time table; those of the day before yesterday and of tomorrow, and one whose
# start is not its date's, are refused with their reasons; the lists of /api/v1/daily and a download that
# the game plays back as the daily game of its date; then the page in chromium (screenshots kept in the
# build folder, server-screenshots/).
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
work="$E2E_WORK"
shots="$(dirname "$GAME")/server-screenshots/daily-${SCORES_BACKEND:-sqlite}"
mkdir -p "$shots"
rm -f "$shots"/*.png

TODAY=2028-03-01
YESTERDAY=2028-02-29
export VEXMOOR_TEST_CLOCK="${TODAY}T12:00:00"  # the server's clock (its verifier gets none)

# record DATE COUNT FIRST_SEED: COUNT finished daily games of DATE in $work/DATE/.
record() {
    mkdir -p "$work/$1"
    "$(tool record_games)" "$(dirname "$GAME")/demo.dat" "$2" "$work/$1" 640 480 "$3" "$1" ||
        fail "could not record daily games of $1"
}
record "$TODAY" 3 1
record "$YESTERDAY" 1 10
record 2028-02-28 1 20
record 2028-03-02 1 30
today_game() { echo "$work/$TODAY/game-000$1.vxr"; }

start_scores --rate 1000 --rate-all 100000

# Today's games and yesterday's are verified and stored, each in its date's table.
for n in 0 1; do
    submit "Daily $n" "$(today_game $n)"
    [ "$SUBMIT_STATUS" = 201 ] || fail "today's game $n: status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"
    [ "$(json "$SUBMIT_BODY" .daily)" = "$TODAY" ] || fail "today's game $n: $(cat "$SUBMIT_BODY")"
    [ "$(json "$SUBMIT_BODY" .score)" = "$(recorded_score "$(today_game $n)")" ] || fail "today's game $n: the score"
done
submit "Late" "$work/$YESTERDAY/game-0000.vxr"
[ "$SUBMIT_STATUS" = 201 ] && [ "$(json "$SUBMIT_BODY" .daily)" = "$YESTERDAY" ] && [ "$(json "$SUBMIT_BODY" .rank)" = 1 ] ||
    fail "yesterday's game: status $SUBMIT_STATUS: $(cat "$SUBMIT_BODY")"
late_id=$(json "$SUBMIT_BODY" .id)

# Other dates and a forged start are refused, each with its reason.
expect_refusal 422 "the daily game of 2028-02-28 is over" Slow "$work/2028-02-28/game-0000.vxr"
expect_refusal 422 "the daily game of 2028-03-02 is in the future: it is $TODAY in UTC" Early "$work/2028-03-02/game-0000.vxr"
/usr/bin/python3 - "$(today_game 2)" "$work/forged-start.vxr" <<'PY' || fail "could not forge a start"
import struct, sys, zlib
data = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<I", data, 12, struct.unpack_from("<I", data, 12)[0] ^ 0x00010000)
struct.pack_into("<I", data, len(data) - 4, zlib.crc32(bytes(data[:-4])))
open(sys.argv[2], "wb").write(data)
PY
expect_refusal 422 "the file does not start as the daily game of $TODAY does" Lucky "$work/forged-start.vxr"
expect_refusal 409 "submitted before" Again "$(today_game 0)"

# The daily lists: today's by default, best first; yesterday's; none in the all-time table.
daily_list() {
    local status
    status=$(curl -sS -o "$work/daily.json" -w '%{http_code}' --max-time 60 "$SCORES_URL/api/v1/daily?$1")
    [ "$status" = "${2:-200}" ] || fail "the daily list ?$1: status $status: $(cat "$work/daily.json")"
}
daily_list "width=640&height=480"
[ "$(json "$work/daily.json" .date)" = "$TODAY" ] || fail "the daily list's date: $(cat "$work/daily.json")"
[ "$(json "$work/daily.json" '.scores | length')" = 2 ] || fail "today's list: $(cat "$work/daily.json")"
best=$(json "$work/daily.json" '.scores[0].score') second=$(json "$work/daily.json" '.scores[1].score')
[ "$best" -ge "$second" ] || fail "today's list is not best first: $best, $second"
[ "$(json "$work/daily.json" '[.scores[].daily] | unique | .[]')" = "$TODAY" ] || fail "today's rows: $(cat "$work/daily.json")"
daily_list "date=$YESTERDAY&width=640&height=480"
[ "$(json "$work/daily.json" '.scores | length')" = 1 ] && [ "$(json "$work/daily.json" '.scores[0].name')" = Late ] ||
    fail "yesterday's list: $(cat "$work/daily.json")"
daily_list "date=$TODAY&width=800&height=600"
[ "$(json "$work/daily.json" '.scores | length')" = 0 ] || fail "a size nobody played today has scores"
daily_list "date=2028-02-30&width=640&height=480" 400
daily_list "date=$TODAY" 400
list 640 480
[ "$(json "$work/list.json" '.scores | length')" = 0 ] || fail "daily games in the all-time table: $(cat "$work/list.json")"

# A daily game's recording comes back byte for byte and plays back as its date's daily game.
curl -sS -f --max-time 60 -o "$work/download.vxr" "$SCORES_URL/api/v1/scores/$late_id/replay" || fail "the download"
cmp "$work/download.vxr" "$work/$YESTERDAY/game-0000.vxr" || fail "the download differs from the file submitted"
(cd "$work" && env -u DISPLAY "$GAME" -replay download.vxr -verify) >"$work/verify.out" 2>&1 ||
    fail "the download does not play back: $(cat "$work/verify.out")"
grep -qx "replay download.vxr: the daily game of $YESTERDAY" "$work/verify.out" || fail "the playback: $(cat "$work/verify.out")"

# The page in the browser: today's daily table first, a game submitted through the form, yesterday's link.
HOME="$work/browser" /usr/bin/python3 "$E2E_REPO/tests/server/daily_browser_check.py" "$SCORES_URL/" "Form <Pilot>" \
    "$(today_game 2)" "$TODAY" "$YESTERDAY" "$shots" || fail "the daily table in the browser (above)"
for shot in daily-today daily-yesterday daily-phone; do
    [ -s "$shots/$shot.png" ] || fail "no screenshot $shot.png"
done
stop_scores
pass
