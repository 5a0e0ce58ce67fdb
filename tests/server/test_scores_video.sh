# test_scores_video.sh -- the videos of the hall of fame's best games, on the database SCORES_BACKEND names:
# a short golden run submitted gets its 201 before its video is made, then its video is rendered in the
# background into the server's videos folder; it is served whole and by byte ranges (206 with the bytes of
# the file, 416 past its end, the whole file for several ranges), 404 with the reason while it is not
# there or for no such score; it holds VP9 pictures and Opus sound at the game's size; the page's row gets
# a "Watch" link to a view that plays it; removing the row removes the video; render-videos renders what
# is missing (a video lost, as after a restore) and says so; with --renderers 0 the videos are still served.
# In chromium (tests/server/video_browser_check.py) the Watch link's view plays the video; clients that ask
# for it and take nothing (tests/server/hostile_client.py --video-readers) hold no descriptor for long.
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
work="$E2E_WORK"

# fetch PATH [CURL_OPTIONS...]: FETCH_STATUS, the body in $work/fetched, the headers in $work/headers.
fetch() {
    local path=$1
    shift
    FETCH_STATUS=$(curl -sS -o "$work/fetched" -D "$work/headers" -w '%{http_code}' --max-time 60 "$@" "$SCORES_URL$path")
    tr -d '\r' <"$work/headers" >"$work/headers.txt"
}
header() { grep -i "^$1: " "$work/headers.txt" | head -n 1 | cut -d' ' -f2-; }
video_made() { fetch "/api/v1/scores/$1/video" && [ "$FETCH_STATUS" = 200 ]; }
operator() {
    OPERATOR_CODE=0
    "$SCORES_SERVER" "$@" --db "$SCORES_DB" >"$work/operator.out" 2>"$work/operator.err" || OPERATOR_CODE=$?
}

start_scores
videos=$(scores_videos)

# The 201 comes before the video is made: right after it the video is not there yet.
submit "Ace <Pilot>" "$golden/640x480.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "the golden run: status $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
id=$(json "$SUBMIT_BODY" .id)
fetch "/api/v1/scores/$id/video"
[ "$FETCH_STATUS" = 404 ] || fail "right after the 201 the video is already there (status $FETCH_STATUS): the 201 waited for it"
[[ "$(json "$work/fetched" .error)" == "no video of this score yet"* ]] || fail "the 404's reason: $(cat "$work/fetched")"
fetch "/api/v1/scores/999999/video"
[ "$FETCH_STATUS" = 404 ] && [[ "$(json "$work/fetched" .error)" == "no such score"* ]] ||
    fail "the video of no score: $FETCH_STATUS $(cat "$work/fetched")"

wait_until 300 "the video to be rendered" video_made "$id"
file=$(ls "$videos"/"$id"-*.webm)
[ -f "$file" ] || fail "no video in $videos: $(ls -a "$videos")"
grep -q "rendered the video of score $id " "$work/scores.out" || fail "the render was not logged: $(cat "$work/scores.out")"
size=$(stat -c %s "$file")

# Whole, then by ranges; every answer's bytes are the file's.
fetch "/api/v1/scores/$id/video"
[ "$(header Content-Type)" = video/webm ] || fail "the video's type: $(cat "$work/headers.txt")"
[ "$(header Accept-Ranges)" = bytes ] || fail "no Accept-Ranges: $(cat "$work/headers.txt")"
[ "$(header Content-Length)" = "$size" ] || fail "the video's length: $(header Content-Length), not $size"
cmp "$work/fetched" "$file" || fail "the video served is not the file"
# range FIRST LAST RANGE_HEADER: the answer is 206 with bytes FIRST to LAST of the file.
range() {
    fetch "/api/v1/scores/$id/video" -H "Range: $3"
    [ "$FETCH_STATUS" = 206 ] || fail "$3: status $FETCH_STATUS"
    [ "$(header Content-Range)" = "bytes $1-$2/$size" ] || fail "$3: Content-Range $(header Content-Range)"
    [ "$(header Content-Type)" = video/webm ] || fail "$3: the type"
    cmp "$work/fetched" <(tail -c +"$(($1 + 1))" "$file" | head -c "$(($2 - $1 + 1))") || fail "$3: not the file's bytes"
}
range 0 99 "bytes=0-99"
range 0 $((size - 1)) "bytes=0-"
range 1000 $((size - 1)) "bytes=1000-"
range $((size - 500)) $((size - 1)) "bytes=-500"
range 4096 $((size - 1)) "bytes=4096-99999999999999"
for asked in "bytes=$size-" "bytes=-0" "bytes=99999999999999999999-"; do
    fetch "/api/v1/scores/$id/video" -H "Range: $asked"
    [ "$FETCH_STATUS" = 416 ] || fail "$asked: status $FETCH_STATUS"
    [ "$(header Content-Range)" = "bytes */$size" ] || fail "$asked: Content-Range $(header Content-Range)"
done
for asked in "bytes=0-9,20-29" "bytes=x-y" "lines=0-9"; do
    fetch "/api/v1/scores/$id/video" -H "Range: $asked"
    [ "$FETCH_STATUS" = 200 ] && cmp -s "$work/fetched" "$file" || fail "$asked: not the whole file ($FETCH_STATUS)"
done

# VP9 pictures at the game's size and Opus sound (FFmpeg's tools, here only).
streams=$(ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 "$file" | sort | tr '\n' ' ')
[ "$streams" = "opus vp9,640,480 " ] || fail "the video's streams: $streams"

# The page: the row links its video's view, which plays it in a <video> element, without a script.
page=$(curl -sS --max-time 60 "$SCORES_URL/")
grep -q "href=\"/?watch=$id#watch\">Watch</a>" <<<"$page" || fail "the row has no Watch link"
grep -q "<script" <<<"$page" && fail "the page holds a script"
fetch "/?watch=$id"
[ "$FETCH_STATUS" = 200 ] || fail "the view: status $FETCH_STATUS"
grep -q "<video controls autoplay preload=\"auto\" width=\"640\" height=\"480\" src=\"/api/v1/scores/$id/video\">" "$work/fetched" ||
    fail "the view has no video element"
grep -q "Watch Ace &lt;Pilot&gt;: " "$work/fetched" || fail "the view does not name the game, escaped"
grep -q "proves only what a recording can prove" "$work/fetched" || fail "the page no longer says what a score proves"
grep -q "media-src 'self'" "$work/headers.txt" || fail "the page's policy does not let it play its videos"
fetch "/?watch=999999"
[ "$FETCH_STATUS" = 404 ] && grep -q "There is no such score." "$work/fetched" || fail "the view of no score: $FETCH_STATUS"

# In a real browser: the Watch link opens the view, whose video plays by itself and shows the game. The
# screenshots are kept in the build folder (server-screenshots/) to be looked at.
shots="$(dirname "$GAME")/server-screenshots/${SCORES_BACKEND:-sqlite}"
mkdir -p "$shots"
rm -f "$shots"/watch-*.png
HOME="$work/browser" /usr/bin/python3 "$E2E_REPO/tests/server/video_browser_check.py" "$SCORES_URL/" "$id" "$shots" ||
    fail "the video in the browser (above)"
grep -q "GET /api/v1/scores/$id/video 206 " "$work/scores.out" || fail "the browser asked for no range of the video"

# Clients that ask for the video (by odd ranges too) and take none of it hold nothing for long.
port=${SCORES_URL##*:}
/usr/bin/python3 "$E2E_REPO/tests/server/hostile_client.py" "$port" --video-readers "$id" "$SCORES_PID" 30 ||
    fail "the video's hostile readers (above)"

# A second table's game gets its own video.
submit "Wide" "$golden/800x600.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "the 800 x 600 run: status $SUBMIT_STATUS"
wide=$(json "$SUBMIT_BODY" .id)
wait_until 300 "the 800 x 600 video to be rendered" video_made "$wide"

# Removing the row removes its video, while the server serves.
operator remove "$id" --reason "a test" --videos "$videos"
[ "$OPERATOR_CODE" = 0 ] || fail "remove: $(cat "$work/operator.err")"
grep -q "removed the video of score $id too" "$work/operator.err" || fail "remove did not say it removed the video"
[ ! -e "$file" ] || fail "the removed row's video is still in $videos"
fetch "/api/v1/scores/$id/video"
[ "$FETCH_STATUS" = 404 ] && [[ "$(json "$work/fetched" .error)" == "no such score"* ]] || fail "the removed video: $FETCH_STATUS"
curl -sS --max-time 60 "$SCORES_URL/" | grep -q "watch=$id#" && fail "the page still links the removed video"
stop_scores

# A video lost (as after a restore): render-videos renders it and says so; run again, nothing is missing.
rm -f "$videos"/"$wide"-*.webm
operator render-videos --verifier "$GAME" --videos "$videos"
[ "$OPERATOR_CODE" = 0 ] || fail "render-videos: exit code $OPERATOR_CODE: $(cat "$work/operator.err")"
grep -q "videos in $videos: 1 rendered, 0 failed, 0 there already" "$work/operator.err" ||
    fail "render-videos's summary: $(cat "$work/operator.err")"
ls "$videos"/"$wide"-*.webm >/dev/null || fail "render-videos made no video"
operator render-videos --verifier "$GAME" --videos "$videos"
grep -q ": 0 rendered, 0 failed, 1 there already" "$work/operator.err" || fail "render-videos again: $(cat "$work/operator.err")"
operator render-videos --verifier /nonexistent --videos "$videos"
[ "$OPERATOR_CODE" = 1 ] || fail "render-videos without a game: exit code $OPERATOR_CODE"
OPERATOR_CODE=0
"$SCORES_SERVER" render-videos >/dev/null 2>"$work/operator.err" || OPERATOR_CODE=$?
[ "$OPERATOR_CODE" = 2 ] && grep -q "render-videos needs --db" "$work/operator.err" ||
    fail "render-videos without --db: exit code $OPERATOR_CODE: $(cat "$work/operator.err")"
leftovers=$(find "$videos" -mindepth 1 -name '.*')
[ -z "$leftovers" ] || fail "temporaries left: $leftovers"

# With --renderers 0 nothing is rendered, and what is there is served.
start_scores --renderers 0
grep -q "no videos rendered (--renderers 0)" "$work/scores.out" || fail "the server does not say it renders none"
video_made "$wide" || fail "with --renderers 0 the video is not served: $FETCH_STATUS"
stop_scores
pass
