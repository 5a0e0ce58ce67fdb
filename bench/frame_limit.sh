#!/usr/bin/env bash
# frame_limit.sh -- what the frame-rate limit saves: the game's processor time during busy play (-cheat,
# accelerate and fire held) with "-fps 60" against no limit, at 640 x 480 and 1920 x 1080, the four runs
# one after the other in one X server of 1920 x 1080 (the full-screen driver offers that size there), and
# the spread of the time between frames that the game logs (VEXMOOR_FRAME_LOG). The 640 x 480 rows start
# fullscreen ("autodetect"), so the picture is shown at scale 2 on that display; bench/scaled_frame.sh
# sets the 1:1 window and scale 2 side by side.
# The goal at a limit of 60: at most 5 % of one core at 640 x 480 and 12 % at 1920 x 1080 for the game
# process, and 99 % of the frames within 2 ms of 16.7 ms.
# Usage: bench/frame_limit.sh [game binary] [seconds of play measured, default 30]
# Start it on an otherwise idle machine: the rates and spreads are the machine's as much as the game's.
game=$(readlink -f "${1:-build/vexmoor}")
seconds=${2:-30}
E2E_SCREEN=1920x1080x24
source "$(dirname "$0")/../tests/e2e/lib/harness.sh"
e2e_setup "$game"
MEASURE_SECONDS=$seconds
source "$(dirname "$0")/frame_measure.sh"

# measure DRIVER W H LIMIT: one run; prints a row of the table.
measure() {
    local driver=$1 width=$2 height=$3 limit=$4
    remember_mode "$driver" "$width" "$height"
    GAME_W=$width GAME_H=$height
    measure_play "$limit"
    read -r game_cpu x_cpu threads fps within first last <<<"$MEASURED"
    printf '| %-11s | %-5s | %5.1f %% | %-15s | %5.1f %% | %6s | %8s | %6s | %6s |\n' "${width} x ${height}" \
        "$([ "$limit" = 0 ] && echo none || echo "$limit")" "$game_cpu" "$threads" "$x_cpu" "$fps" "$within" "$first" "$last"
}

echo "$seconds s of busy play each, $(nproc) cores, load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| size        | limit | game CPU | its threads (%) | X server | frames/s | within 16.7 ± 2 ms | 1st % ms | 99th % ms |"
echo "|---|---|---|---|---|---|---|---|---|"
for mode in "autodetect 640 480" "XWFS 1920 1080"; do
    for limit in 60 0; do
        # shellcheck disable=SC2086
        measure $mode "$limit"
    done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
pass
