# test_video_render.sh -- -replay FILE -video OUT.webm with no display and no sound card: the golden run of
# 640 x 480 rendered losslessly equals, frame by frame, what the game draws at the same moments on a real
# X display (at the game's 5-6-5 bits); rendered normally each compared frame keeps at least MIN_PSNR dB;
# -video-scale 2 enlarges every pixel to 2 x 2; the file is VP9 and Opus at 60 frames a second, its length
# play plus the three seconds of the GAME OVER box. A recording that does not match gets no file (the
# quick check's refusal line, exit code 1), and Ctrl+C during a render (once, or twice in a hurry) leaves no
# file and no temporary one; nor does a command line that asks for a video wrongly. A render killed outright
# leaves only its temporary file, which the next render of that name sweeps away.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

MIN_PSNR=24  # dB: the fire lights every other row, which 4:2:0 colour averages over two rows
golden="$E2E_REPO/tests/replay/golden/format3/640x480.vxr"
cp "$golden" "$E2E_WORK/run.vxr"
frames=(0 1 59 60 200 401 405)
mkdir -p "$E2E_WORK/reference"
"$E2E_TOOLS/e2e_video_reference" "$(dirname "$GAME")/demo.dat" "$E2E_WORK/run.vxr" "$E2E_WORK/reference" \
    "${frames[@]}" || fail "the reference frames could not be drawn"

# render ARGS...: the game with no display, no sound device (no .asoundrc) in the work folder; its exit code.
render() {
    (cd "$E2E_WORK" && exec env -u DISPLAY HOME="$E2E_WORK/empty-home" "$GAME" "$@") >"$E2E_WORK/render.out" \
        2>"$E2E_WORK/render.err"
}
mkdir -p "$E2E_WORK/empty-home"
verify_without_display run.vxr || fail "the golden run does not verify: $(cat "$E2E_WORK/verify.out")"
verdict=$(cat "$E2E_WORK/verify.out")

render -replay run.vxr -video lossless.webm -video-lossless || fail "lossless render: $(cat "$E2E_WORK/render.err")"
[ "$(cat "$E2E_WORK/render.out")" = "$verdict" ] || fail "the render said '$(cat "$E2E_WORK/render.out")'"
grep -q "^video lossless.webm: 100 % at [0-9]* frames a second, 0 s left" "$E2E_WORK/render.err" ||
    fail "no progress to 100 %: $(cat "$E2E_WORK/render.err")"
while read -r frame differing; do
    [ "$differing" = 0 ] || fail "lossless frame $frame: $differing pixels differ from the game's frame"
done < <(python3 "$E2E_LIB/video_frames.py" exact "$E2E_WORK/lossless.webm" "$E2E_WORK/reference" 1 "${frames[@]}")

render -replay run.vxr -video normal.webm || fail "render: $(cat "$E2E_WORK/render.err")"
while read -r frame psnr; do
    echo "frame $frame: $psnr dB"
    python3 -c "import sys; sys.exit(0 if float('$psnr') >= $MIN_PSNR else 1)" ||
        fail "frame $frame has $psnr dB, under $MIN_PSNR"
done < <(python3 "$E2E_LIB/video_frames.py" psnr "$E2E_WORK/normal.webm" "$E2E_WORK/reference" 1 "${frames[@]}")
probe=$(ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate,sample_rate,channels \
        -of compact "$E2E_WORK/normal.webm")
grep -q "codec_name=vp9|width=640|height=480|r_frame_rate=60/1" <<<"$probe" || fail "video stream: $probe"
grep -q "codec_name=opus|sample_rate=48000|channels=2" <<<"$probe" || fail "sound stream: $probe"
# 679 ticks of 10 ms: 6.79 s, 408 frames (0 to 407), then 180 of the box.
count=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 \
        "$E2E_WORK/normal.webm")
[ "$count" = 588 ] || fail "$count frames, expected 408 of play and 180 of the GAME OVER box"

render -replay run.vxr -video scaled.webm -video-scale 2 -video-lossless || fail "scaled: $(cat "$E2E_WORK/render.err")"
while read -r frame differing; do
    [ "$differing" = 0 ] || fail "scaled frame $frame: $differing pixels differ from the game's frame enlarged"
done < <(python3 "$E2E_LIB/video_frames.py" exact "$E2E_WORK/scaled.webm" "$E2E_WORK/reference" 2 60 401)

# Command lines that ask for a video wrongly, or one that cannot be written: exit code 1 and the reason on
# standard error, nothing on standard output, no file.
# ARGUMENTS | what standard error says
cases=(
    "-video x.webm|-video needs -replay FILE: the recording to render."
    "-replay run.vxr -video|-video needs the name of the video file to write after it"
    "-replay run.vxr -video -verify|-video needs the name of the video file to write after it"
    "-replay run.vxr -video x.webm -video-scale 0|-video-scale needs a whole number from 1 to 8 after it."
    "-replay run.vxr -video x.webm -video-scale 9|-video-scale needs a whole number from 1 to 8 after it."
    "-replay run.vxr -video x.webm -video-scale 2x|-video-scale needs a whole number from 1 to 8 after it."
    "-replay run.vxr -video-lossless|-video-scale and -video-lossless need -video FILE."
    "-replay missing.vxr -video x.webm|replay missing.vxr: it cannot be opened (No such file or directory)."
    "-replay run.vxr -video no/such/folder.webm|video no/such/folder.webm: not written, the file could not be made"
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments said <<<"$case"
    code=0
    # shellcheck disable=SC2086  # the arguments are words
    render $arguments || code=$?
    [ "$code" = 1 ] || fail "$arguments: exit code $code"
    grep -qF -- "$said" "$E2E_WORK/render.err" || fail "$arguments: said $(cat "$E2E_WORK/render.err")"
    [ -s "$E2E_WORK/render.out" ] && fail "$arguments: printed $(cat "$E2E_WORK/render.out")"
    ls "$E2E_WORK" | grep -q '^x\.webm' && fail "$arguments: left a file"
done

# A recording that does not match: the quick check's line, exit code 1, no file and no temporary file.
# (A game of no tick that claims a score it never made: the forging tool's longer games are refused as damaged.)
"$E2E_TOOLS/e2e_replay_forge" "$E2E_WORK/claims.vxr" 0 --score 999999 --end over || fail "no forged file"
verify_without_display claims.vxr
refusal=$(cat "$E2E_WORK/verify.out")
[[ "$refusal" == *"differs from the recording"* ]] || fail "the forged file verifies: $refusal"
code=0
render -replay claims.vxr -video claims.webm || code=$?
[ "$code" = 1 ] || fail "a recording that does not match: exit code $code"
[ "$(cat "$E2E_WORK/render.out")" = "$refusal" ] || fail "refusal '$(cat "$E2E_WORK/render.out")', not '$refusal'"
ls "$E2E_WORK" | grep -q '^claims\.webm' && fail "files left for a refused recording: $(ls "$E2E_WORK")"

# Ctrl+C during a render (the slowest kind: lossless at scale 2, several seconds): it stops, exit code 1, no
# file and no temporary file.
(cd "$E2E_WORK" && exec env -u DISPLAY HOME="$E2E_WORK/empty-home" "$GAME" -replay run.vxr -video long.webm \
    -video-scale 2 -video-lossless) >"$E2E_WORK/game.out" 2>&1 &
GAME_PID=$!
_rendering() { grep -q "^video long.webm: [0-9]* %" "$E2E_WORK/game.out"; }
wait_until 60 "the render's progress" _rendering
ls "$E2E_WORK" | grep -q '^long\.webm\..*\.new$' || fail "no temporary file while rendering: $(ls "$E2E_WORK")"
kill -INT "$GAME_PID"
wait_exit 1 30
grep -q "^replay run.vxr: interrupted at tick [0-9]* of 679 by a request to quit" "$E2E_WORK/game.out" ||
    fail "no interruption line"
grep -q "^video long.webm: not written, stopped by a request to quit.$" "$E2E_WORK/game.out" || fail "no 'not written'"
ls "$E2E_WORK" | grep -q '^long\.webm' && fail "files left after Ctrl+C: $(ls "$E2E_WORK")"
# Two requests within two seconds (Ctrl+C and a TERM: two of one signal sent together may arrive as one):
# it ends at once, killed by the signal, and the temporary file goes with it.
(cd "$E2E_WORK" && exec env -u DISPLAY HOME="$E2E_WORK/empty-home" "$GAME" -replay run.vxr -video long.webm \
    -video-scale 2 -video-lossless) >"$E2E_WORK/game.out" 2>&1 &
GAME_PID=$!
wait_until 60 "the render's progress" _rendering
kill -INT "$GAME_PID" && kill -TERM "$GAME_PID"
wait_exit "$((128 + $(kill -l INT)))|$((128 + $(kill -l TERM)))" 30
ls "$E2E_WORK" | grep -q '^long\.webm' && fail "files left after Ctrl+C twice: $(ls "$E2E_WORK")"
# A render killed outright leaves its temporary file only, never the video's name; the next render of that
# name sweeps it away and writes the whole file.
(cd "$E2E_WORK" && exec env -u DISPLAY HOME="$E2E_WORK/empty-home" "$GAME" -replay run.vxr -video long.webm \
    -video-scale 2 -video-lossless) >"$E2E_WORK/game.out" 2>&1 &
GAME_PID=$!
wait_until 60 "the render's progress" _rendering
kill -KILL "$GAME_PID"
wait_exit 137 30
[ -e "$E2E_WORK/long.webm" ] && fail "a killed render left the video's name"
ls "$E2E_WORK" | grep -q '^long\.webm\..*\.new$' || fail "no temporary file after the kill: $(ls "$E2E_WORK")"
render -replay run.vxr -video long.webm || fail "the render after the kill: $(cat "$E2E_WORK/render.err")"
[ "$(ls "$E2E_WORK" | grep '^long\.webm')" = long.webm ] || fail "after the next render: $(ls "$E2E_WORK" | grep long)"
pass
