#!/usr/bin/env bash
# run_kill.sh [RUNS] -- the high-score file and the recordings of its rows survive a killed game, a full
# disk and a read-only folder.
#   1. RUNS times (default 200): the game's own save path plays recorded games and enters them in a loop
#      while this script kills it with SIGKILL after a random delay. Every time, the next start must find
#      ten whole rows, each with its recording as replays/best-<rank>.vxr, and the best score must be the
#      last one reported saved or the one after it (killed between rename and report).
#   2. A full disk: the save fails, the old file and the recordings stay as they were and no temporary file
#      is left.
#   3. A read-only working folder: the save fails, the old file and the recordings stay as they were.
# Temporary files left by killed saves are counted and reported (each killed save can leave one).
# Environment: VEXMOOR_BUILD (default build-rel-kill), KILL_MAX_MS (longest delay before a kill, default 120).
source "$(dirname "$0")/reliability_lib.sh"

RUNS=${1:-200}
BUILD=${VEXMOOR_BUILD:-$VEXMOOR_ROOT/build-rel-kill}
MAX_MS=${KILL_MAX_MS:-120}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vexmoor-kill.XXXXXX")
DRIVER_PID=
cleanup() {
    [ -n "$DRIVER_PID" ] && kill -9 "$DRIVER_PID" 2>/dev/null
    unmount_small "$WORK/full"
    unmount_small "$WORK/readonly"
    rm -rf "$WORK"
}
trap cleanup EXIT

DRIVER=$(build_kill_driver "$BUILD") || exit 1
export HOME=$WORK  # no personal allegro.cfg with another password

# top_of FOLDER: the best score of a whole file in FOLDER; fails with the driver's words otherwise.
top_of() {
    local out
    out=$(cd "$1" && "$DRIVER" check) || { echo "$out"; return 1; }
    echo "${out#top }"
}

# ---- 1. kills at random moments around the save
mkdir -p "$WORK/kill"
(cd "$WORK/kill" && "$DRIVER" seed) || die "seeding hiscore.dat failed"
top=$(top_of "$WORK/kill") || die "the seeded file does not load: $top"
unchanged=0 advanced=0 after_rename=0 with_leftover=0
for run in $(seq 1 "$RUNS"); do
    before=$top
    leftovers=$(temp_files "$WORK/kill")
    (cd "$WORK/kill" && exec "$DRIVER" insert) >"$WORK/saves.txt" 2>&1 &
    DRIVER_PID=$!
    sleep "$(awk -v r="$RANDOM" -v max="$MAX_MS" 'BEGIN { printf "%.3f", r / 32767 * max / 1000 }')"
    kill -KILL "$DRIVER_PID" 2>/dev/null
    wait "$DRIVER_PID" 2>/dev/null
    DRIVER_PID=
    reported=$(awk '$1 == "saved" { s = $2 } END { print s }' "$WORK/saves.txt")
    [ -n "$reported" ] || reported=$before
    top=$(top_of "$WORK/kill") || die "run $run: hiscore.dat damaged after the kill: $top"
    if [ "$top" != "$reported" ] && [ "$top" != $((reported + 1)) ]; then
        die "run $run: best score $top, but $reported was the last save reported"
    fi
    [ "$top" = "$before" ] && unchanged=$((unchanged + 1)) || advanced=$((advanced + 1))
    [ "$top" = $((reported + 1)) ] && after_rename=$((after_rename + 1))
    [ "$(temp_files "$WORK/kill")" -gt "$leftovers" ] && with_leftover=$((with_leftover + 1))
done
say "kills: $RUNS runs, every file whole and loadable, every row's recording in its place;" \
    "$unchanged killed before their first save finished," \
    "$advanced after at least one; $after_rename between the rename and the report;" \
    "$with_leftover left a temporary file (now $(temp_files "$WORK/kill") in the folder); best score $top"

# ---- 2. and 3. saves the disk refuses
# refused_saves NAME WHERE BREAK: on a small disk of its own in $WORK/NAME, seeds a table with its
# recordings, breaks the disk with the command BREAK (given the folder) and saves three games there: every
# save must fail cleanly, with hiscore.dat and the recordings as they were and no temporary file left.
refused_saves() {
    local name=$1 where=$2 break=$3 dir=$WORK/$1 top
    mount_small "$dir" 64
    (cd "$dir" && "$DRIVER" seed) || die "seeding hiscore.dat $where failed"
    cp "$dir/hiscore.dat" "$WORK/${name}_before.dat"
    cp -r "$dir/replays" "$WORK/${name}_replays_before"
    "$break" "$dir"
    (cd "$dir" && "$DRIVER" insert 3 >/dev/null 2>&1) || die "the save $where crashed (exit $?)"
    top=$(top_of "$dir") || die "hiscore.dat or its recordings damaged $where: $top"
    cmp -s "$dir/hiscore.dat" "$WORK/${name}_before.dat" || die "hiscore.dat changed $where"
    diff -r "$dir/replays" "$WORK/${name}_replays_before" >/dev/null || die "the recordings changed $where"
    [ "$(temp_files "$dir")" = 0 ] || die "a failed save $where left a temporary file"
    say "$where: the saves failed cleanly, hiscore.dat and the recordings unchanged (best $top)," \
        "no temporary file left"
}
refused_saves full "on a full disk" fill_disk
refused_saves readonly "in a read-only folder" make_read_only
echo "PASS [run_kill]"
