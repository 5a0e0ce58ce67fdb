#!/usr/bin/env bash
# run_soak.sh [SECONDS] -- a long stretch of random play of the real game built with AddressSanitizer and
# UndefinedBehaviorSanitizer: each X11 strategy in turn (Double buffered, Page flipping, Dirty rectangles)
# gets a third of the time. Keys go down and up at random (arrows, fire, nuke, a few letters and Enter for
# the name entry and the title), so the game goes round title, opening, play, GAME OVER and name entry
# many times. Passes when no sanitizer report was written, the game leaves with exit code 0 after Escape,
# and resident memory stops growing: at the end of the last game it is within SOAK_RSS_SLACK_KB (default
# 2048) of what it was at the end of the game two thirds of the way through (the first games fill the
# sanitizer's quarantine of freed memory and the allocator's caches). A share of 300 s or more must
# finish two games. Games are counted as the rows of "hiscore.dat" (emptied before every run, so every
# finished game enters a row, up to ten).
# Environment: VEXMOOR_BUILD (default build-rel-asan, configured with -DVEXMOOR_SANITIZE=ON).
SOAK_SECONDS=${1:-1800}
RELIABILITY_DIR=$(cd "$(dirname "$0")" && pwd)
source "$RELIABILITY_DIR/reliability_lib.sh"
BUILD=${VEXMOOR_BUILD:-$VEXMOOR_ROOT/build-rel-asan}
SLACK_KB=${SOAK_RSS_SLACK_KB:-2048}
MIN_SECONDS_FOR_GAMES=300  # from this long a share on, two finished games are required
# The game, the high-score probe that counts the games in "hiscore.dat" and the harness's screenshot
# probe (targets of the tests).
build_target "$BUILD" vexmoor -DVEXMOOR_SANITIZE=ON -DVEXMOOR_TESTS=ON -DVEXMOOR_BENCH=OFF
build_target "$BUILD" e2e_hiscore_probe
build_target "$BUILD" e2e_screen_probe

source "$VEXMOOR_ROOT/tests/e2e/lib/harness.sh"
E2E_TIMEOUT=120  # everything is slower under the sanitizers
e2e_setup "$BUILD/vexmoor"
export ASAN_OPTIONS="log_path=$E2E_WORK/sanitizer:detect_leaks=1:quarantine_size_mb=4"
export UBSAN_OPTIONS="log_path=$E2E_WORK/sanitizer:print_stacktrace=1"
cat "$VEXMOOR_ROOT/tests/support/lsan.supp" "$RELIABILITY_DIR/soak_lsan.supp" >"$E2E_WORK/lsan.supp"
export LSAN_OPTIONS="suppressions=$E2E_WORK/lsan.supp:fast_unwind_on_malloc=0"

RANDOM_KEYS=(Left Right Up Up space space space z a e k Return)
rss_kb() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null; }
games_in_file() {
    [ -f "$E2E_WORK/hiscore.dat" ] || { echo 0; return; }
    hiscore_dump "$E2E_WORK/hiscore.dat" | awk '$1 == "row" && $3 > 0 { n++ } END { print n + 0 }'
}
# Sanitizer log files that hold a finding (a run with suppressed leaks writes only the list of suppressions).
sanitizer_reports() {
    find "$E2E_WORK" -maxdepth 1 -name 'sanitizer.*' -exec grep -lE 'ERROR: |runtime error|SUMMARY: ' {} + 2>/dev/null | wc -l
}

# leave_game NAME: Escape until the game ends (from play to the title, from the title out); any sanitizer
# report is shown before the exit code is looked at.
leave_game() {
    local deadline=$((SECONDS + 300)) code=0
    while game_running; do
        [ $SECONDS -ge $deadline ] && fail "$1: the game did not end after pressing Escape for 300s"
        # The window goes away as the game ends: no key is sent then.
        press_if_window Escape
        sleep 1
    done
    wait "$GAME_PID" || code=$?
    GAME_PID=
    [ "$(sanitizer_reports)" = 0 ] || fail "$1: sanitizer report: $(cat "$E2E_WORK"/sanitizer.*)"
    [ "$code" = 0 ] || fail "$1: exit code $code after Escape"
}

# soak_strategy NAME SECONDS KEYS...: one run of the game with the strategy chosen by KEYS.
TOTAL_GAMES=0
soak_strategy() {
    local name=$1 seconds=$2
    shift 2
    rm -f "$E2E_WORK/hiscore.dat"
    start_game -jumpstart
    pass_mode_selector
    choose_strategy "$@"
    wait_mode_set
    local end=$((SECONDS + seconds)) down=() games=0 now rss_series=() peak=0 k
    while [ $SECONDS -lt $end ]; do
        game_running || fail "$name: the game ended during random play"
        [ "$(sanitizer_reports)" = 0 ] || fail "$name: sanitizer report: $(cat "$E2E_WORK"/sanitizer.*)"
        # One key goes down, and now and then every held key comes up.
        k=${RANDOM_KEYS[RANDOM % ${#RANDOM_KEYS[@]}]}
        key_down "$k" && down+=("$k")
        if [ $((RANDOM % 4)) = 0 ] && [ ${#down[@]} -gt 0 ]; then key_up "${down[@]}"; down=(); fi
        sleep 0.$((RANDOM % 3 + 1))
        now=$(games_in_file)
        if [ "$now" != "$games" ]; then
            games=$now
            rss_series+=("$(rss_kb)")
        fi
        k=$(rss_kb)
        [ -n "$k" ] && [ "$k" -gt "$peak" ] && peak=$k
    done
    [ ${#down[@]} -gt 0 ] && key_up "${down[@]}"
    leave_game "$name"
    # A game under the sanitizers lasts a minute or more: short runs may not finish one.
    if [ "$seconds" -ge "$MIN_SECONDS_FOR_GAMES" ]; then
        [ "$games" -ge 2 ] || fail "$name: only $games games finished in ${seconds}s of random play"
    fi
    # Under the sanitizers resident memory climbs over the first games of a run while the quarantine of
    # freed memory (4 MB) and the allocator's caches fill, then levels off; a leak keeps climbing. So the
    # growth is taken over the last third of the games, from the game two thirds in to the last, and only
    # from the second game on: what the first game leaves behind is that filling, not a leak.
    local growth=0 count=${#rss_series[@]}
    local from=$(((2 * (count - 1)) / 3))
    [ "$from" -ge 1 ] && growth=$((rss_series[count - 1] - rss_series[from]))
    say "$name: ${seconds}s, $games games, RSS in kB at the end of each: ${rss_series[*]:-none};" \
        "growth over the last third ${growth} kB, peak ${peak} kB, no sanitizer report"
    [ "$growth" -le "$SLACK_KB" ] || fail "$name: resident memory grew by ${growth} kB over the last games"
    TOTAL_GAMES=$((TOTAL_GAMES + games))
}

share=$((SOAK_SECONDS / 3))
soak_strategy "Double buffered" "$share" Up Up Up Up
soak_strategy "Page flipping" "$share" Up Up Up
soak_strategy "Dirty rectangles" "$share"
say "soak: ${SOAK_SECONDS}s, $TOTAL_GAMES games over three strategies"
pass
