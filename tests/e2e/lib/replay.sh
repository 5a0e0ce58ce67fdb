# replay.sh -- real games played for recordings: into play at a given size, random keys pressed as a
# player's fingers do, the way out once play is over, and what a recording's header says. Sourced by
# harness.sh.

# play_from_start W H MODE_KEYS [SWITCHES...]: start-up with MODE_KEYS in the mode selector (Return for
# the preset 640 x 480, "Tab Down Return" for 800 x 600) and the preset strategy, then into play.
play_from_start() {
    GAME_W=$1 GAME_H=$2
    local mode_keys=$3
    shift 3
    start_game -jumpstart "$@"
    # shellcheck disable=SC2086
    pass_mode_selector $mode_keys
    choose_strategy
    wait_mode_set
    enter_play
}

# game_recorded: the game's recording has been written (play is over).
game_recorded() { [ -s "$E2E_WORK/replays/last.vxr" ]; }

# play_keys SEED SECONDS: random keys (steering, engine, shots, now and then a nuke) until the game is
# over or SECONDS have passed. The same seed presses the same keys, not at the same ticks.
play_keys() {
    RANDOM=$1
    local until=$((SECONDS + $2))
    hold space 60  # a shot and a nuke at once, before the first alien comes down
    hold z 60
    while ! game_recorded && [ $SECONDS -lt $until ]; do
        case $((RANDOM % 8)) in
        0 | 1) hold Up $((200 + RANDOM % 600)) ;;
        2) hold Left $((60 + RANDOM % 300)) ;;
        3) hold Right $((60 + RANDOM % 300)) ;;
        4 | 5) hold space 60 ;;
        6) [ $((RANDOM % 3)) = 0 ] && hold z 60 || hold space 80 ;;
        7) sleep 0.1 ;;
        esac
    done
}

# keep_recording DEST: once play is over (by the death countdown, or Escape if still playing), the game's
# recording is copied to DEST.
keep_recording() {
    game_recorded || hold Escape 80
    wait_until 120 "the recording of the game" game_recorded
    cp "$E2E_WORK/replays/last.vxr" "$1"
}

# quit_game: the window's close button quits from wherever the game stands (GAME OVER box, name entry,
# title screen), without starting another game.
quit_game() {
    close_window
    wait_exit 0
}

# recorded_ticks FILE, recorded_score FILE: the world ticks and the final score a recording's header holds
# (little-endian, at bytes 20 and 24).
recorded_ticks() { od -An -t u4 --endian=little -j 20 -N 4 "$1" | tr -d ' '; }
recorded_score() { od -An -t d4 --endian=little -j 24 -N 4 "$1" | tr -d ' '; }
# recorded_daily_day FILE: the daily game's date a format 3 recording keeps (days since 1970-01-01, at byte
# 30), 0 for an ordinary game.
recorded_daily_day() { od -An -t u2 --endian=little -j 30 -N 2 "$1" | tr -d ' '; }

# verify_without_display FILE: the game's quick check of FILE (relative to the work folder) with no X
# display; what it printed is in $E2E_WORK/verify.out. Returns its exit code.
verify_without_display() {
    (cd "$E2E_WORK" && exec env -u DISPLAY "$GAME" -replay "$1" -verify) >"$E2E_WORK/verify.out" 2>&1
}

# matching_line FILE: the end line of a quick check that finds FILE's game, as its header gives the score
# and the ticks.
matching_line() {
    echo "replay $1: score $(recorded_score "$E2E_WORK/$1") after $(recorded_ticks "$E2E_WORK/$1") ticks, matches the recording"
}

# start_game_without_display [ARGS...]: start_game with no X display.
start_game_without_display() {
    (cd "$E2E_WORK" && exec env -u DISPLAY "$GAME" "$@") >"$E2E_WORK/game.out" 2>&1 &
    GAME_PID=$!
}

# game_catches SIGNAL: the game has its own handler for SIGNAL (INT, TERM, ...) in place.
game_catches() {
    local mask bit
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null) || return 1
    [ -n "$mask" ] || return 1
    bit=$(($(kill -l "$1") - 1))
    (((16#$mask >> bit) & 1))
}

# game_cpu_seconds: the whole seconds of processor time the game has used so far.
game_cpu_seconds() {
    local stat fields
    stat=$(cat "/proc/$GAME_PID/stat" 2>/dev/null) || { echo 0; return; }
    stat=${stat##*) }  # the fields after the command's name, which may hold spaces
    read -r -a fields <<<"$stat"
    echo $(((fields[11] + fields[12]) / $(getconf CLK_TCK)))
}
