#!/usr/bin/env bash
# video_render.sh -- how fast a recording becomes a video: the golden runs rendered with -video on one
# processor core (taskset), no display and no sound card, each REPEAT times; for each kind the median run's
# line of the game: frames, seconds of play against seconds of rendering (the ratio is "times real time")
# and the shares of drawing (world ticks and frames), mixing (the clock, the mixer and the synthesizer)
# and encoding (VP9, Opus, the file). The goal: 640 x 480 at least twice as fast as real time; the script
# ends with exit code 1 when the median falls short of it.
# Usage: bench/video_render.sh [game binary, default build/vexmoor] [repeats, default 5]
set -uo pipefail
game=$(readlink -f "${1:-build/vexmoor}")
repeat=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
core=$(($(nproc) - 1))
echo "video_render: $(date -u '+%Y-%m-%d %H:%M') UTC, $(git -C "$root" rev-parse --short HEAD 2>/dev/null), core $core," \
     "load average $(cut -d' ' -f1 /proc/loadavg)"

# median_line RUN SWITCHES...: renders RUN REPEAT times; prints the line of the median ratio.
median_line() {
    local run=$1 i
    shift
    for i in $(seq "$repeat"); do
        rm -f "$work/out.webm"
        (cd "$work" && env -u DISPLAY HOME="$work" taskset -c "$core" "$game" -replay "$run" -video out.webm "$@" \
            2>&1 >/dev/null | grep ' times real time')
    done | sort -t, -k2 -g | sed -n "$(((repeat + 1) / 2))p"
}

status=0
for kind in "640x480|" "640x480|-video-lossless" "640x480|-video-scale 2" "800x600|"; do
    size=${kind%%|*}
    switches=${kind#*|}
    # shellcheck disable=SC2086  # the switches are words
    line=$(median_line "$root/tests/replay/golden/format3/$size.vxr" $switches)
    echo "$size ${switches:-(normal)}: ${line#*: }"
    if [ "$size" = 640x480 ] && [ -z "$switches" ]; then
        ratio=$(sed -n 's/.* in [0-9.]* s, \([0-9.]*\) times real time.*/\1/p' <<<"$line")
        python3 -c "import sys; sys.exit(0 if float('${ratio:-0}') >= 2 else 1)" || {
            echo "640 x 480 renders only ${ratio:-?} times as fast as real time (goal: 2)"
            status=1
        }
    fi
done
exit $status
