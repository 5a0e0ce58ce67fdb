#!/usr/bin/env bash
# frame_limit.sh -- what the frame-rate limit saves: the game's processor time during busy play (-cheat,
# accelerate and fire held) with "-fps 60" against no limit, at 640 x 480 and 1920 x 1080, the four runs
# one after the other in one X server of 1920 x 1080 (the full-screen driver offers that size there), and
# the spread of the time between frames that the game logs (VEXMOOR_FRAME_LOG).
# The goal at a limit of 60: at most 5 % of one core at 640 x 480 and 12 % at 1920 x 1080 for the game
# process, and 99 % of the frames within 2 ms of 16.7 ms.
# Usage: bench/frame_limit.sh [game binary] [seconds of play measured, default 30]
# Start it on an otherwise idle machine: the rates and spreads are the machine's as much as the game's.
game=$(readlink -f "${1:-build/vexmoor}")
seconds=${2:-30}
E2E_SCREEN=1920x1080x24
source "$(dirname "$0")/../tests/e2e/lib/harness.sh"
e2e_setup "$game"
E2E_KEEP_CHOICES=1
CHOICES="$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"
FRAME_LOG="$E2E_WORK/frames.log"
CLOCK_TICKS=$(getconf CLK_TCK)

# remember_mode DRIVER W H: the start-up dialogs open on that mode and dirty rectangles; Enter takes them.
remember_mode() {
    mkdir -p "$(dirname "$CHOICES")"
    printf 'driver = %s\nwidth = %s\nheight = %s\ndepth = 16\nstrategy = Dirty rectangles\n' "$1" "$2" "$3" >"$CHOICES"
}

# cpu_ticks PID: user and system time of the process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# thread_ticks PID: the same for each of its threads, "tid ticks" a line, the main thread first.
thread_ticks() { for task in "/proc/$1/task/"*; do echo "${task##*/} $(awk '{ print $14 + $15 }' "$task/stat")"; done; }
# thread_shares BEFORE AFTER WALL_US: each thread's share of a core between the two thread_ticks readings,
# in the order they were started, joined by "/": the game's main thread, the library's background thread
# (it wakes every millisecond, reads the X events, flushes the drawing and mixes the sound) and its timer
# thread.
thread_shares() {
    awk -v wall="$3" -v hz="$CLOCK_TICKS" 'NR == FNR { before[$1] = $2; next }
        { printf "%s %.1f\n", $1, 100 * ($2 - before[$1]) / hz / (wall / 1e6) }' <(echo "$1") <(echo "$2") |
        sort -n | cut -d' ' -f2 | paste -sd/
}

# interval_figures SECONDS: from the frame log of that stretch, frames a second, and the share of intervals within 2 ms of 16.7 ms
# and the 1st and 99th percentiles of the intervals, in ms.
interval_figures() {
    sort -n "$FRAME_LOG" | awk -v seconds="$1" '
        { t[NR] = $1; if ($1 >= 16.667 - 2 && $1 <= 16.667 + 2) near++ }
        END {
            if (NR == 0) { print "-", "-", "-", "-"; exit }
            printf "%.0f %.1f%% %.2f %.2f\n", NR / seconds, 100 * near / NR, t[int(NR * 0.01) + 1], t[int(NR * 0.99)]
        }'
}

# measure DRIVER W H LIMIT: one run; prints a row of the table.
measure() {
    local driver=$1 width=$2 height=$3 limit=$4
    remember_mode "$driver" "$width" "$height"
    GAME_W=$width GAME_H=$height
    : >"$FRAME_LOG"
    export VEXMOOR_FRAME_LOG="$FRAME_LOG"
    start_game -jumpstart -cheat -fps "$limit"
    unset VEXMOOR_FRAME_LOG
    # Enter in both dialogs, each once it stands still (the full-screen driver's window is of the mode's
    # size from the first dialog on, so the mode's picture cannot tell that the dialogs are done).
    pass_mode_selector
    choose_strategy
    enter_play
    key_down Up space
    sleep 2  # the frame rate settles after the first seconds of play
    local start_game_cpu start_x_cpu start_time start_threads
    : >"$FRAME_LOG"
    start_threads=$(thread_ticks "$GAME_PID")
    start_game_cpu=$(cpu_ticks "$GAME_PID") start_x_cpu=$(cpu_ticks "$XVFB_PID") start_time=${EPOCHREALTIME/./}
    sleep "$seconds"  # the measured stretch of play
    local game_cpu x_cpu wall
    game_cpu=$(($(cpu_ticks "$GAME_PID") - start_game_cpu)) x_cpu=$(($(cpu_ticks "$XVFB_PID") - start_x_cpu))
    wall=$((${EPOCHREALTIME/./} - start_time))
    local threads
    threads=$(thread_shares "$start_threads" "$(thread_ticks "$GAME_PID")" "$wall")
    local figures
    figures=$(interval_figures "$(awk -v us="$wall" 'BEGIN { print us / 1e6 }')")
    key_up Up space
    press Escape
    press_until_exit 0 Escape 120
    awk -v size="${width} x ${height}" -v limit="$([ "$limit" = 0 ] && echo none || echo "$limit")" \
        -v game="$game_cpu" -v x="$x_cpu" -v wall="$wall" -v hz="$CLOCK_TICKS" -v figures="$figures" \
        -v threads="$threads" 'BEGIN {
            split(figures, f, " ")
            printf "| %-11s | %-5s | %5.1f %% | %-15s | %5.1f %% | %6s | %8s | %6s | %6s |\n", size, limit,
                100 * game / hz / (wall / 1e6), threads, 100 * x / hz / (wall / 1e6), f[1], f[2], f[3], f[4]
        }'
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
