# test_scores_video_kill.sh -- the server killed with SIGKILL while it renders a video, VIDEO_KILLS times
# (1 in the test command, more in ./reliability.sh), on the database SCORES_BACKEND names: each time the
# render is caught under way (the game rendering, its temporary growing), the server is killed, and then
# no renderer is left running and no half video is served or named as a video; every restart sweeps the
# temporaries and renders the video again, and the last one finishes it: every packet of the video served
# is the packet of a video the game renders by itself from the same recording (FFmpeg's tools compare them).
source "$(dirname "$0")/../e2e/lib/harness.sh"
e2e_setup "$@"
scores_database
golden="$E2E_REPO/tests/replay/golden/format3"
work="$E2E_WORK"
kills=${VIDEO_KILLS:-1}
finished_early=

# The packets of a video, hashed (no decoding): the same for two renders of one recording.
packets() { ffmpeg -v error -i "$1" -map 0 -c copy -f framemd5 - | grep -v '^#'; }
mkdir -p "$work/reference"
(cd "$work/reference" && env -u DISPLAY HOME="$work/reference" "$GAME" -replay "$golden/800x600.vxr" -video reference.webm) \
    >"$work/reference.out" 2>&1 || fail "the reference render: $(cat "$work/reference.out")"
packets "$work/reference/reference.webm" >"$work/reference.packets"

status_of() { curl -sS -o "$work/fetched" -w '%{http_code}' --max-time 60 "$SCORES_URL$1"; }
# The server's game process that renders a video, and its temporary, once it has written some of it.
rendering() {
    local child
    for child in $(pgrep -P "$SCORES_PID"); do
        if tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null | grep -q -- " -video "; then
            RENDERER=$child
            compgen -G "$videos/.*.render-*.new" >/dev/null && [ -n "$(find "$videos" -name '.*.new' -size +0)" ] && return 0
        fi
    done
    return 1
}
gone() { ! kill -0 "$1" 2>/dev/null; }
# No name in the folder is a video that is not whole.
whole_or_none() {
    local video
    for video in "$videos"/*.webm; do
        [ -e "$video" ] || continue
        packets "$video" | cmp -s - "$work/reference.packets" || fail "a video that is not whole: $video"
    done
}

start_scores
videos=$(scores_videos)
submit "Wide" "$golden/800x600.vxr"
[ "$SUBMIT_STATUS" = 201 ] || fail "the golden run: status $SUBMIT_STATUS $(cat "$SUBMIT_BODY")"
id=$(json "$SUBMIT_BODY" .id)
for round in $(seq 1 "$kills"); do
    wait_until 120 "a render under way (round $round)" rendering
    kill -9 "$SCORES_PID"
    wait "$SCORES_PID" 2>/dev/null
    SCORES_PID=
    cat "$work/scores.out" >>"$work/scores.log"
    wait_until 30 "the renderer $RENDERER to end with its server" gone "$RENDERER"
    pgrep -f -- "-video $videos/" >/dev/null && fail "a renderer is still running: $(pgrep -af -- "-video $videos/")"
    whole_or_none
    start_scores
    status=$(status_of "/api/v1/scores/$id/video")
    if [ "$status" = 200 ]; then
        packets "$work/fetched" | cmp -s - "$work/reference.packets" || fail "round $round: a half video was served"
        echo "round $round: the render had finished just before the kill"
        finished_early=yes
        break
    fi
    [ "$status" = 404 ] || fail "round $round: the video while it is rendered again: status $status"
done
video_made() { [ "$(status_of "/api/v1/scores/$id/video")" = 200 ]; }
wait_until 300 "the restarted server to finish the video" video_made
packets "$work/fetched" | cmp - "$work/reference.packets" || fail "the video served differs from the game's own render"
whole_or_none
stop_scores
leftovers=$(find "$videos" -name '.*')
[ -z "$leftovers" ] || fail "temporaries left after the last start: $leftovers"
[ -n "$finished_early" ] || grep -q "unfinished videos left by a process that was stopped or killed" "$work/scores.log" ||
    fail "no restart swept a temporary: $(cat "$work/scores.log")"
pass
