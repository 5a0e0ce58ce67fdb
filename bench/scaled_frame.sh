#!/usr/bin/env bash
# scaled_frame.sh -- what a frame costs when the picture is shown 1:1 and when it is shown scaled: busy play
# (-cheat, accelerate and fire held, dirty rectangles) at "-fps 60" of a 640 x 480 picture in a 1:1 window
# and fullscreen at whole-number scale 2 on a 1920 x 1080 display, in one X server of 1920 x 1080. The cases
# (and the builds, when more than one game binary is given) take turns, round by round, in an order that
# changes every round, so that the machine's load falls on all of them alike. Each row: the game's and the
# X server's processor time (shares of one core) and their sum, the game's threads, frames a second, and
# the share of frame intervals within 2 ms of 16.7 ms with the 1st and 99th percentiles; then the medians.
# The goals: at most 3.5 % of a core together in the window, 8 % at scale 2 with 99 % of the intervals
# within 2 ms.
# Usage: bench/scaled_frame.sh [seconds of play measured, default 20] [rounds, default 3] [game binary...]
# (default build/vexmoor). Start it on an otherwise idle machine.
MEASURE_SECONDS=${1:-20}
rounds=${2:-3}
shift 2 2>/dev/null || shift $#
games=()
for game in "${@:-build/vexmoor}"; do games+=("$(readlink -f "$game")"); done
E2E_SCREEN=1920x1080x24
source "$(dirname "$0")/../tests/e2e/lib/harness.sh"
e2e_setup "${games[0]}"
source "$(dirname "$0")/frame_measure.sh"
GAME_W=640 GAME_H=480

# The cases: a name, then the driver and the settings lines the game starts with.
case_names=("window 1:1" "fullscreen x2")
case_window() { remember_mode XWIN 640 480 "window_scale = 1"; }
case_fullscreen() { remember_mode XWFS 640 480 "picture = scale"; }
case_setups=(case_window case_fullscreen)

results="$E2E_WORK/results"
: >"$results"
echo "$MEASURE_SECONDS s of busy play a row, $rounds rounds, $(nproc) cores, load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!games[@]}"; do echo "build $i: ${games[$i]} (built $(date -u -r "${games[$i]}" "+%F %T") UTC)"; done
echo "| round | build | case | game | X server | together | threads (%) | frames/s | within 16.7 ± 2 ms | 1st % ms | 99th % ms |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
runs=()
for b in "${!games[@]}"; do for c in "${!case_names[@]}"; do runs+=("$b $c"); done; done
for round in $(seq 1 "$rounds"); do
    # Each round starts one run later in the list, so no build or case always goes first.
    for k in "${!runs[@]}"; do
        read -r b c <<<"${runs[$(((k + round - 1) % ${#runs[@]}))]}"
        GAME=${games[$b]}
        "${case_setups[$c]}"
        measure_play 60
        read -r game_cpu x_cpu threads fps within first last <<<"$MEASURED"
        together=$(awk -v a="$game_cpu" -v b="$x_cpu" 'BEGIN { printf "%.2f", a + b }')
        echo "$b|$c|$together|$within" >>"$results"
        printf '| %d | %d | %s | %s %% | %s %% | %s %% | %s | %s | %s | %s | %s |\n' "$round" "$b" "${case_names[$c]}" \
            "$game_cpu" "$x_cpu" "$together" "$threads" "$fps" "$within" "$first" "$last"
    done
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Medians over the rounds (game + X server, share within 2 ms):"
for b in "${!games[@]}"; do
    for c in "${!case_names[@]}"; do
        awk -F'|' -v b="$b" -v c="$c" '$1 == b && $2 == c { print $3, $4 }' "$results" | sort -n | awk -v name="build $b, ${case_names[$c]}" '
            { cpu[NR] = $1; within[NR] = $2 } END { if (NR) printf "  %s: %.2f %% of a core (%d runs), %s within in the median run\n", name, cpu[int((NR + 1) / 2)], NR, within[int((NR + 1) / 2)] }'
    done
done
pass
