#!/usr/bin/env bash
# count_instructions.sh -- the whole game frame of BM_GameFrame counted in instructions rather than timed:
# callgrind counts what the game's own code and the library execute for the 360 frames of each strategy,
# the same on a busy machine as on an idle one. Prints the instructions per frame and, per size, dirty
# rectangles against double buffering. Needs valgrind and an X display (run it under xvfb-run).
# Usage: bench/count_instructions.sh [bench binary] [sizes...]     e.g. 640/480 1024/768 1920/1080
set -euo pipefail
bench=${1:-build/bench/vexmoor_bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640/480 1024/768 1920/1080)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

frames=360  # BM_GameFrame runs a fixed number of frames
per_frame() {
    local method=$1 size=$2 file="$out/callgrind.$1.${2/\//x}"
    valgrind --tool=callgrind --toggle-collect='vexmoor::update_world()' --toggle-collect='vexmoor::present_frame()' \
        --callgrind-out-file="$file" "$bench" --benchmark_filter="BM_GameFrame/$method/$size/" >/dev/null 2>&1
    local total
    total=$(grep -m1 '^summary:' "$file" | awk '{print $2}')
    echo $((total / frames))
}

printf '%-11s %18s %18s %8s\n' size "double buffered" "dirty rectangles" ratio
for size in "${sizes[@]}"; do
    double=$(per_frame double_buffered "$size")
    dirty=$(per_frame dirty_rectangles "$size")
    printf '%-11s %18d %18d %8s\n' "${size/\// x }" "$double" "$dirty" "$(awk -v a="$dirty" -v b="$double" 'BEGIN { printf "%.3f", a / b }')"
done
