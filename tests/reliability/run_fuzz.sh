#!/bin/bash
# run_fuzz.sh -- builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz, makes their seed corpora from the game's real input files, runs each target for the given
# number of seconds and prints its executions. Exits non-zero when any target finds a crash; the crashing
# input is kept in build-fuzz/crashes/<target>/. The targets run side by side, FUZZ_JOBS at once (each
# takes one core; by default a third of the machine's cores, at least one), each in a scratch folder of
# its own.
# Usage: tests/reliability/run_fuzz.sh SECONDS [TARGET...]   (default: every target)
#        tests/reliability/run_fuzz.sh build [TARGET...]     builds them and stops
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:?usage: run_fuzz.sh SECONDS|build [TARGET...]}"
shift
build="$repo/build-fuzz"
targets=(fuzz_data_file fuzz_hiscore_file fuzz_hiscore_rows fuzz_credits fuzz_wipe fuzz_replay_file)
[ $# -gt 0 ] && targets=("$@")

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DVEXMOOR_FUZZ=ON -DVEXMOOR_TESTS=OFF -DVEXMOOR_BENCH=OFF \
    >"$build/fuzz-configure.log" 2>&1 || { cat "$build/fuzz-configure.log"; exit 2; }
cmake --build "$build" -j2 --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1 || {
    tail -n 40 "$build/fuzz-build.log"
    exit 2
}

[ "$seconds" = build ] && exit 0

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export FUZZ_SCRATCH="$scratch"  # for the seeds made below; each run gets a folder of its own
corpus="$build/corpus"
rm -rf "$corpus"
all_targets=(fuzz_data_file fuzz_hiscore_file fuzz_hiscore_rows fuzz_credits fuzz_wipe fuzz_replay_file)
mkdir -p "${all_targets[@]/#/$corpus/}"   # seeds are made for every target, whichever run

# Seeds. The data file: the game's own when a build beside this one has made it, plus small files made
# by the library's own tool (one of each kind the loader reads, stored and compressed).
for candidate in "$repo"/build-rel-fuzz/demo.dat "$repo"/build/demo.dat; do
    if [ -s "$candidate" ]; then cp "$candidate" "$corpus/fuzz_data_file/demo.dat"; break; fi
done
(
    cd "$scratch" || exit 1
    # The library's tool reads only the old Windows 3 bitmap layout.
    convert -size 8x6 xc:red -type truecolor BMP3:small.bmp 2>/dev/null && convert -size 8x6 xc:blue -depth 8 small.pcx 2>/dev/null
    printf 'seed text' > text.txt
    dat -a -t BMP small.dat small.bmp >/dev/null 2>&1
    # A bitmap at every depth the library stores, so that mutations cut pixels of two, three and four bytes.
    for bpp in 15 16 24 32; do
        cp small.bmp "deep$bpp.bmp" && dat -bpp "$bpp" -a -t BMP small.dat "deep$bpp.bmp" >/dev/null 2>&1
    done
    dat -a -t RLE small.dat small.pcx >/dev/null 2>&1
    dat -a -t DATA small.dat text.txt >/dev/null 2>&1
    cp small.dat "$corpus/fuzz_data_file/small-stored.dat" 2>/dev/null
    dat -c1 small.dat >/dev/null 2>&1 && cp small.dat "$corpus/fuzz_data_file/small-objects-packed.dat"
    dat -c2 small.dat >/dev/null 2>&1 && cp small.dat "$corpus/fuzz_data_file/small-file-packed.dat"
    rm -f small.* deep*.bmp text.txt
)
# Files that once crashed the library's loader start every run again, so a fix that slips shows at once.
cp "$repo"/tests/reliability/known_crashes/data_file_* "$corpus/fuzz_data_file/" 2>/dev/null
# The high-score rows: three pilots and seven empty rows (names in 64 bytes, scores little-endian), then
# the recordings' part: its tag and a recording id (64-bit little-endian) for each row, 0 for none.
python3 - "$corpus/fuzz_hiscore_rows/three-pilots" <<'PY'
import struct, sys
rows = [(b"Ada", 9000, 0x1122334455667788), (b"Brannock", 4200, 7), (b"Cyd", 150, 0)] + [(b"", 0, 0)] * 7
table = b"".join(name.ljust(64, b"\0") + struct.pack("<i", score) for name, score, _ in rows)
recordings = b"VXRC" + b"".join(struct.pack("<Q", recording) for _, _, recording in rows)
open(sys.argv[1], "wb").write(table + recordings)
PY
# The packed file: what the game writes for those rows (made by the rows target, when it was built).
if [ -x "$build/fuzz/fuzz_hiscore_rows" ]; then
    "$build/fuzz/fuzz_hiscore_rows" "$corpus/fuzz_hiscore_rows/three-pilots" >/dev/null 2>&1
    cp "$scratch/hiscore.dat" "$corpus/fuzz_hiscore_file/hiscore.dat"
fi
# The contributors file and a source file whose leading comment names contributors.
cp "$repo/docs/src/thanks._tx" "$corpus/fuzz_credits/thanks._tx"
head -c 4096 "$repo/program/startup.cpp" > "$corpus/fuzz_credits/source.cpp"
# The four screen-wipe scripts, taken from the interpreter's source.
grep -o '^    "[^"]*",$' "$repo/effects/wipe_interpreter.cpp" | sed 's/^    "//; s/",$//' | {
    n=0
    while IFS= read -r script; do
        printf '%s' "$script" >"$corpus/fuzz_wipe/script$n"
        n=$((n + 1))
    done
}

# The golden runs: recordings of real games, of formats 1, 2 and 3. And recordings that once crashed or hung the quick check: a
# screen 32 pixels wide (a division by zero) and a hundred million effects steps in ten seconds of play.
for run in "$repo"/tests/replay/golden/*.vxr "$repo"/tests/replay/golden/format*/*.vxr; do
    cp "$run" "$corpus/fuzz_replay_file/$(basename "$(dirname "$run")")-$(basename "$run")"
done
cp "$repo"/tests/reliability/known_crashes/replay_* "$corpus/fuzz_replay_file/" 2>/dev/null

declare -A max_len=([fuzz_data_file]=65536 [fuzz_hiscore_file]=4096 [fuzz_hiscore_rows]=764 [fuzz_credits]=8192
    [fuzz_wipe]=256 [fuzz_replay_file]=65536)
# The game library leaks a little on some damaged packed files (inside its packfile code, however the
# game closes them); those reports are the library's, the same as in the unit tests.
export LSAN_OPTIONS="suppressions=$repo/tests/support/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
jobs=${FUZZ_JOBS:-$(( $(nproc) / 3 ))}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1

# run_target TARGET: one target's run, its exit code into $build/TARGET.code.
run_target() {
    local target=$1 crashes="$build/crashes/$1" log="$build/$1.log" code=0
    mkdir -p "$crashes" "$scratch/$target"
    (cd "$scratch/$target" && FUZZ_SCRATCH="$scratch/$target" "$build/fuzz/$target" -max_total_time="$seconds" \
        -max_len="${max_len[$target]}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$corpus/$target") >"$log" 2>&1 || code=$?
    echo "$code" >"$build/$target.code"
}

running=0
for target in "${targets[@]}"; do
    rm -f "$build/$target.code"
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

status=0
printf '%-20s %8s %12s %10s  %s\n' target seconds executions "exec/s" result
for target in "${targets[@]}"; do
    log="$build/$target.log"
    code=$(cat "$build/$target.code" 2>/dev/null || echo "no exit code")
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    runs=${runs:-0}
    result=ok
    if [ "$code" != 0 ]; then
        result="CRASH (exit $code, see $log and $build/crashes/$target)"
        status=1
    fi
    printf '%-20s %8s %12s %10s  %s\n' "$target" "$seconds" "$runs" "$((runs / (seconds > 0 ? seconds : 1)))" "$result"
done
echo "(${jobs} at once)"
exit $status
