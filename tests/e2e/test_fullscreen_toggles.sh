# test_fullscreen_toggles.sh -- under each screen-update strategy that works on X11, play switches between
# fullscreen and a window 20 times (F11 and Alt+Enter in turn) and goes on playing: after every switch the
# welcome line shows, not the pause banner, and the keys still steer and shoot. Each mode set is made
# 500 ms slower (a monitor that takes its time to change modes): the world ticks counted meanwhile run
# after the switch, so play gets as many world ticks per second as in a run without switches, side by side
# (a switch that dropped them would lose ten seconds of ticks, an eighth of the run). The recording made
# while switching verifies, and the game ends with exit code 0. E2E_STRATEGIES picks some of the strategies
# (dirty-rectangles, page-flipping, double-buffered), all by default.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

export FULLSCREEN_SHIM_DELAY_MS=500
with_mode_shim
TOGGLES=20
STEERING=(Left space Right z Up)
STILL_MS=30000  # the run without switches

playing_on() { in_play && ! paused_shown; }
played_for() { game_running && (($(now_ms) - PLAY_START >= $1)); }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# play_with_toggles STRATEGY_KEYS NAME TOGGLES [MILLISECONDS]: a game with that strategy, switched TOGGLES
# times (or, with none, played for MILLISECONDS), left by Escape. Sets TICKS (the recording's world ticks)
# and PLAYED_MS (from the first sight of play to the recording).
play_with_toggles() {
    local keys=$1 name=$2 toggles=$3 length=${4:-0} i key kind
    rm -rf "$E2E_WORK/replays"
    start_playing_with "$keys" -cheat
    PLAY_START=$(now_ms)
    for ((i = 1; i <= toggles; i++)); do
        if ((i % 2)); then key=F11; else key=alt+Return; fi
        kind=$(switch_kind "$key")
        wait_until 30 "$name: play going on after switch $i (now $kind)" playing_on
        hold "${STEERING[i % ${#STEERING[@]}]}" 80
    done
    ((toggles > 0)) || wait_until 300 "$name: ${length} ms of play" played_for "$length"
    game_running || fail "$name: the game ended during play"
    keep_recording "$E2E_WORK/$name.vxr"
    PLAYED_MS=$(($(now_ms) - PLAY_START))
    TICKS=$(recorded_ticks "$E2E_WORK/$name.vxr")
    quit_game
}

cases=("|dirty-rectangles" "Up Up Up|page-flipping" "Up Up Up Up|double-buffered")
for case in "${cases[@]}"; do
    IFS='|' read -r keys name <<<"$case"
    [[ " ${E2E_STRATEGIES:-dirty-rectangles page-flipping double-buffered} " == *" $name "* ]] || continue
    play_with_toggles "$keys" "$name-toggled" "$TOGGLES"
    toggled_ticks=$TICKS toggled_ms=$PLAYED_MS
    play_with_toggles "$keys" "$name-still" 0 "$STILL_MS"
    still_ticks=$TICKS still_ms=$PLAYED_MS

    # World ticks per thousand seconds of play, side by side.
    toggled_rate=$((toggled_ticks * 1000000 / toggled_ms)) still_rate=$((still_ticks * 1000000 / still_ms))
    echo "$name: $toggled_ticks ticks in $toggled_ms ms with $TOGGLES switches, $still_ticks ticks in $still_ms ms without"
    ((toggled_rate * 100 >= still_rate * 95 && toggled_rate * 100 <= still_rate * 105)) ||
        fail "$name: $toggled_rate ticks per 1000 s with switches, $still_rate without"

    expected=$(matching_line "$name-toggled.vxr")
    verify_without_display "$name-toggled.vxr"
    code=$?
    grep -qx "$expected" "$E2E_WORK/verify.out" && [ "$code" = 0 ] ||
        fail "$name: the recording made while switching: exit code $code, printed: $(cat "$E2E_WORK/verify.out")"
done
pass
