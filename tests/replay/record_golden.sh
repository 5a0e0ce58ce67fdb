#!/bin/bash
# record_golden.sh -- records the golden runs again from the real game: short games played with random
# keys under an X server of its own, written (in the format the game writes, 3) to
# tests/replay/golden/format3/. Run it when a change is meant to alter how the game plays, and check the
# new files in with that change. The golden runs of formats 1 (tests/replay/golden/) and 2
# (tests/replay/golden/format2/) are kept as they are: they show that older recordings still play back.
# Usage: tests/replay/record_golden.sh build/vexmoor
source "$(dirname "$0")/../e2e/lib/harness.sh"
golden="$(cd "$(dirname "$0")" && pwd)/golden/format3"
E2E_SCREEN=1280x1024x24
e2e_setup "$@"
mkdir -p "$golden"

# record NAME W H MODE_KEYS SEED SECONDS_BEFORE_ESCAPE [SWITCHES...]: one game; without -cheat it is played
# until the ship is wrecked and the countdown ends, with -cheat (where nothing wrecks the ship) until
# Escape after the given seconds.
record() {
    local name=$1 w=$2 h=$3 keys=$4 seed=$5 seconds=$6
    shift 6
    rm -rf "$E2E_WORK/replays"
    play_from_start "$w" "$h" "$keys" "$@"
    play_keys "$seed" "$seconds"
    keep_recording "$golden/$name.vxr"
    quit_game
    echo "$name: $(stat -c %s "$golden/$name.vxr") bytes"
}

record 640x480 640 480 Return 15 600
record 640x480-cheat 640 480 Return 16 40 -cheat
record 800x600 800 600 "Tab Down Return" 17 600
record 800x600-cheat 800 600 "Tab Down Return" 18 40 -cheat
pass
