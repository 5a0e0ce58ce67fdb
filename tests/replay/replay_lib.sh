# replay_lib.sh -- playing real games for recordings: start-up to play, keys pressed as a player's fingers
# do (down, tens of milliseconds, up), and the way out through the GAME OVER box and the name entry.
# Source it after tests/e2e/lib.sh and e2e_setup.

# status_line_up: the game's status line (palette entry 7) is drawn in the top-left corner of the picture,
# which the full-screen driver centres on the X screen.
status_line_up() {
    local shot root_w root_h
    shot=$(screenshot .status) || return 1
    read -r root_w root_h < <(xdotool getdisplaygeometry)
    local x=$(((root_w - PLAY_W) / 2)) y=$(((root_h - PLAY_H) / 2))
    [ "$(count_colour "$shot" "#b0e0fc" "400x8+$x+$y" 4)" -ge 60 ]
}

# play_from_start W H MODE_KEYS [SWITCHES...]: start-up (MODE_KEYS in the mode selector, the preset
# strategy), a game from the title, the opening skipped, until the status line shows.
play_from_start() {
    PLAY_W=$1 PLAY_H=$2
    local mode_keys=$3
    shift 3
    start_game -jumpstart "$@"
    # shellcheck disable=SC2086
    pass_mode_selector $mode_keys
    press Return
    local title opening
    wait_screen_drawn
    title=$(screenshot .title)
    wait_screen_change "$title" 30 200
    press space
    opening=$(screenshot .opening)
    wait_screen_change "$opening" 30 100
    press Return
    wait_until 60 "the status line" status_line_up
}

# hold KEY MILLISECONDS: a key held down as a finger holds it.
hold() {
    key_down "$1"
    sleep "$(printf '0.%03d' "$2")"
    key_up "$1"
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
