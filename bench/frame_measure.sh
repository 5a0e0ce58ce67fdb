# frame_measure.sh -- one measured stretch of busy play (-cheat, accelerate and fire held, dirty rectangles)
# for the frame benchmarks: the game's and the X server's processor time, the game's threads, and the spread
# of the time between frames that the game logs (VEXMOOR_FRAME_LOG). Sourced by frame_limit.sh and
# scaled_frame.sh after tests/e2e/lib/harness.sh and e2e_setup; they set MEASURE_SECONDS.
E2E_KEEP_CHOICES=1
CHOICES="$XDG_CONFIG_HOME/vexmoor/vexmoor.cfg"
FRAME_LOG="$E2E_WORK/frames.log"
CLOCK_TICKS=$(getconf CLK_TCK)

# remember_mode DRIVER W H [SETTING LINES...]: the start-up dialogs open on that mode and dirty rectangles,
# with the settings lines given ("picture = scale", "window_scale = 1"); Enter takes them.
remember_mode() {
    mkdir -p "$(dirname "$CHOICES")"
    printf 'driver = %s\nwidth = %s\nheight = %s\ndepth = 16\nstrategy = Dirty rectangles\n' "$1" "$2" "$3" >"$CHOICES"
    shift 3
    local line
    for line in "$@"; do echo "$line" >>"$CHOICES"; done
}

# cpu_ticks PID: user and system time of the process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# thread_ticks PID: the same for each of its threads, "tid ticks" a line, the main thread first.
thread_ticks() { for task in "/proc/$1/task/"*; do echo "${task##*/} $(awk '{ print $14 + $15 }' "$task/stat")"; done; }
# thread_shares BEFORE AFTER WALL_US: each thread's share of a core between the two thread_ticks readings,
# in the order they were started, joined by "/": the game's main thread, the library's background thread
# (it wakes every millisecond, reads the X events, flushes the drawing and mixes the sound) and its timer
# thread (and, while the picture is scaled, the presenter's follower).
thread_shares() {
    awk -v wall="$3" -v hz="$CLOCK_TICKS" 'NR == FNR { before[$1] = $2; next }
        { printf "%s %.1f\n", $1, 100 * ($2 - before[$1]) / hz / (wall / 1e6) }' <(echo "$1") <(echo "$2") |
        sort -n | cut -d' ' -f2 | paste -sd/
}

# interval_figures SECONDS: from the frame log of that stretch, frames a second, the share of intervals
# within 2 ms of 16.7 ms and the 1st and 99th percentiles of the intervals, in ms.
interval_figures() {
    sort -n "$FRAME_LOG" | awk -v seconds="$1" '
        { t[NR] = $1; if ($1 >= 16.667 - 2 && $1 <= 16.667 + 2) near++ }
        END {
            if (NR == 0) { print "-", "-", "-", "-"; exit }
            printf "%.0f %.1f%% %.2f %.2f\n", NR / seconds, 100 * near / NR, t[int(NR * 0.01) + 1], t[int(NR * 0.99)]
        }'
}

# measure_play LIMIT [SWITCHES...]: starts the game (GAME_W x GAME_H, the mode remembered) with "-fps
# LIMIT", plays busily for MEASURE_SECONDS after two seconds of settling and ends it. Sets MEASURED to
# "game% x% threads frames/s within 1st 99th". With FRAME_PROFILE=FILE, perf samples the game's threads
# over the stretch into FILE ("perf report -i FILE"); the figures of such a run include perf's own cost.
measure_play() {
    local limit=$1
    shift
    : >"$FRAME_LOG"
    export VEXMOOR_FRAME_LOG="$FRAME_LOG"
    start_game -jumpstart -cheat -fps "$limit" "$@"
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
    local perf_pid=
    if [ -n "${FRAME_PROFILE:-}" ]; then
        perf record -F 2000 -g -p "$GAME_PID" -o "$FRAME_PROFILE" >"$E2E_WORK/perf.out" 2>&1 &
        perf_pid=$!
    fi
    sleep "$MEASURE_SECONDS"  # the measured stretch of play
    if [ -n "$perf_pid" ]; then kill -INT "$perf_pid"; wait "$perf_pid"; fi
    local game_cpu x_cpu wall threads figures
    game_cpu=$(($(cpu_ticks "$GAME_PID") - start_game_cpu)) x_cpu=$(($(cpu_ticks "$XVFB_PID") - start_x_cpu))
    wall=$((${EPOCHREALTIME/./} - start_time))
    threads=$(thread_shares "$start_threads" "$(thread_ticks "$GAME_PID")" "$wall")
    figures=$(interval_figures "$(awk -v us="$wall" 'BEGIN { print us / 1e6 }')")
    key_up Up space
    press Escape
    press_until_exit 0 Escape 120
    MEASURED=$(awk -v game="$game_cpu" -v x="$x_cpu" -v wall="$wall" -v hz="$CLOCK_TICKS" 'BEGIN {
        printf "%.2f %.2f", 100 * game / hz / (wall / 1e6), 100 * x / hz / (wall / 1e6) }')" $threads $figures"
}
