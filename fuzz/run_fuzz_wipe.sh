#!/bin/bash
# run_fuzz_wipe.sh -- builds the wipe interpreter's fuzzer with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time, seeded with the four wipe scripts.
# Usage: fuzz/run_fuzz_wipe.sh [seconds] [work folder]   (defaults: 120 s, build-fuzz in the repository)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-120}"
work="${2:-$repo/build-fuzz}"
mkdir -p "$work/corpus"
clang++-14 -std=c++20 -O1 -g -ffp-contract=off -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$repo" "$repo/fuzz/fuzz_wipe.cpp" "$repo/effects/wipe_interpreter.cpp" "$repo/shell/random.cpp" \
    -o "$work/fuzz_wipe"
# Seeds: the four scripts, taken from the interpreter's source.
grep -o '^    "[^"]*",$' "$repo/effects/wipe_interpreter.cpp" | sed 's/^    "//; s/",$//' | {
    n=0
    while IFS= read -r script; do
        printf '%s' "$script" > "$work/corpus/script$n"
        n=$((n + 1))
    done
}
"$work/fuzz_wipe" -max_total_time="$seconds" -max_len=256 -print_final_stats=1 "$work/corpus"
