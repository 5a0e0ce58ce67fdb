# test_video_sound.sh -- a rendered video's sound is the game's: the golden run of 640 x 480 rendered
# (mixed offline, no sound card) against the same recording played live, its sound captured from a sound
# server's null sink, which takes it at a real card's pace. The loudness envelopes (0.1 s RMS in dB, slid
# to where they match best) agree: the whole mix within MAX_MIX_DIFFERENCE dB on average; the effects alone
# (music at 0 % in both) correlate at MIN_EFFECTS_CORRELATION or more. Rendered alone, the music sounds in
# every half second of play and the effects (shots, hits, the engine) sound during play and fall silent
# under the GAME OVER box.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

MAX_MIX_DIFFERENCE=2.5        # dB
MIN_EFFECTS_CORRELATION=0.7

cp "$E2E_REPO/tests/replay/golden/format3/640x480.vxr" "$E2E_WORK/run.vxr"
envelope() { python3 "$E2E_LIB/sound_envelope.py" "$@"; }

# A sound server of the test's own with a null sink; the game's ALSA output goes to it.
export PULSE_RUNTIME_PATH="$E2E_WORK/pulse" XDG_RUNTIME_DIR="$E2E_WORK/pulse"
mkdir -p "$PULSE_RUNTIME_PATH"
export PULSE_SERVER="unix:$E2E_WORK/pulse/socket"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=capture rate=48000 channels=2" \
    -L "module-native-protocol-unix socket=$E2E_WORK/pulse/socket auth-anonymous=1" >"$E2E_WORK/pulse.log" 2>&1 &
PULSE_PID=$!
at_exit "kill $PULSE_PID 2>/dev/null"
wait_until 30 "the sound server" pactl info
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$HOME/.asoundrc"

# live_capture OUT MUSIC EFFECTS: the recording played by the game at those volumes, its sound in OUT from
# before the dialogs until the GAME OVER box has stood for four seconds.
live_capture() {
    local out=$1
    mkdir -p "$XDG_CONFIG_HOME/vexmoor"
    parec -d capture.monitor --raw --format=s16le --rate=48000 --channels=2 >"$out" &
    local recorder=$!
    E2E_KEEP_CHOICES=1
    printf 'music_volume = %s\neffects_volume = %s\n' "$2" "$3" >"$(settings_file)"
    start_game -jumpstart -replay run.vxr
    accept_presets
    local begun
    begun=$(stat -c %s "$out")
    # The opening (about 11 s), 6.8 s of play, then four seconds of the box.
    _long_enough() { [ "$(stat -c %s "$out")" -ge $((begun + 48000 * 4 * 24)) ]; }
    wait_until 90 "the live game's sound" _long_enough
    press_until_exit 0 space 30
    kill "$recorder"
    wait "$recorder" 2>/dev/null
    grep -q "score 58 after 679 ticks, matches the recording" "$E2E_WORK/game.out" || fail "the live playback differs"
}
live_capture "$E2E_WORK/live.raw" 100 100
live_capture "$E2E_WORK/live-effects.raw" 0 100

# render OUT MUSIC EFFECTS: the video's sound at those volumes, decoded to raw samples in OUT.
render() {
    printf 'music_volume = %s\neffects_volume = %s\n' "$2" "$3" >"$(settings_file)"
    (cd "$E2E_WORK" && env -u DISPLAY -u PULSE_SERVER HOME="$E2E_WORK/empty-home" "$GAME" -replay run.vxr \
        -video video.webm) >"$E2E_WORK/render.out" 2>&1 || fail "render: $(cat "$E2E_WORK/render.out")"
    ffmpeg -v error -y -i "$E2E_WORK/video.webm" -f s16le -ac 2 -ar 48000 "$1" || fail "no sound decoded"
    rm -f "$E2E_WORK/video.webm"
}
mkdir -p "$E2E_WORK/empty-home"
render "$E2E_WORK/rendered.raw" 100 100
render "$E2E_WORK/rendered-effects.raw" 0 100
render "$E2E_WORK/rendered-music.raw" 100 0

read -r _ lag _ c _ d < <(envelope compare "$E2E_WORK/rendered.raw" "$E2E_WORK/live.raw")
echo "whole mix: live play begins ${lag} s into the capture; envelope correlation $c, mean difference $d dB"
python3 -c "import sys; sys.exit(0 if $d <= $MAX_MIX_DIFFERENCE else 1)" || fail "the mix differs by $d dB on average"
read -r _ lag _ c _ d < <(envelope compare "$E2E_WORK/rendered-effects.raw" "$E2E_WORK/live-effects.raw")
echo "effects alone: live play begins ${lag} s into the capture; envelope correlation $c, mean difference $d dB"
python3 -c "import sys; sys.exit(0 if $c >= $MIN_EFFECTS_CORRELATION else 1)" || fail "the effects correlate at $c only"

# Alone: play is 6.79 s (windows 0 to 12 of 0.5 s), the box the last three seconds (windows 14 to 18).
read -r -a music < <(envelope levels "$E2E_WORK/rendered-music.raw" 0.5)
read -r -a effects < <(envelope levels "$E2E_WORK/rendered-effects.raw" 0.5)
echo "music alone (dBFS a half second): ${music[*]}"
echo "effects alone: ${effects[*]}"
for i in $(seq 0 12); do
    python3 -c "import sys; sys.exit(0 if ${music[$i]} > -30 else 1)" || fail "no music in half second $i"
done
loud=0
for i in $(seq 0 12); do python3 -c "import sys; sys.exit(0 if ${effects[$i]} > -50 else 1)" && loud=$((loud + 1)); done
[ "$loud" -ge 10 ] || fail "the effects sound in $loud of 13 half seconds of play only"
for i in 15 16 17; do
    python3 -c "import sys; sys.exit(0 if ${effects[$i]} < -80 else 1)" || fail "effects under the GAME OVER box"
done
pass
