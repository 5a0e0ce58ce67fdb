# test_game_play.sh -- a game played from the title with "-cheat" under every strategy this platform can
# prepare: the opening is skipped with a key, the ship flies left under thrust, stars move, a shot is
# fired, the status line names the strategy; Escape leads back to the title only once it is released.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# into_play KEYS NAME [SWITCHES...]: start-up with the preset mode and the strategy list moved by KEYS; on
# the title, once it takes keys, one key starts a game, and in the opening a key skips the rest of it: play
# begins with the status line at the top.
into_play() {
    local keys=$1 name=$2
    shift 2
    start_game -jumpstart "$@"
    pass_mode_selector
    # shellcheck disable=SC2086
    choose_strategy $keys
    wait_mode_set 30
    leave_title space
    # The opening empties the key buffer once its first picture is up; a key that came before is lost.
    press_until 60 "the status line ($name)" Return status_line_shown
}

# The ship's picture: at the left edge; the stars: moved since the screenshot $MOVED.
MOVED=
ship_at_left_edge() {
    MOVED=$(screenshot "moved-$1") || return 1
    [ "$(ship_pixels_at "$MOVED" 32)" -ge 150 ]
}
stars_moved() {
    local later
    later=$(screenshot "later-$1") || return 1
    [ "$(pixels_differing "$MOVED" "$later" "$(picture_area 640 200 0 40)")" -ge 20 ]
}

# play_with_strategy KEYS NAME: steering, thrust, fire and Escape in a game with "-cheat".
play_with_strategy() {
    local name=$2
    into_play "$1" "$name" -cheat
    local start
    start=$(screenshot "start-$name")
    [ "$(ship_pixels_at "$start" $((GAME_W / 2)))" -ge 150 ] || fail "no ship in the middle at the start ($name)"
    key_down Left Up
    wait_until 30 "the ship to reach the left edge ($name)" ship_at_left_edge "$name"
    key_up Left Up
    [ "$(ship_pixels_at "$MOVED" 32)" -gt "$(ship_pixels_at "$start" 32)" ] || fail "no ship on the left ($name)"
    # Stars move every tick: the upper half of the picture changes.
    wait_until 30 "the stars to move ($name)" stars_moved "$name"
    press space
    status_line_shown || fail "the status line went away ($name)"

    # Escape held: the game is over but the frozen last frame, status line and all, stays until the key is
    # released.
    key_down Escape
    still_from_now 2
    wait_until 30 "a frozen frame standing for 2 s while Escape is held ($name)" _screen_still
    local held=$STILL_SHOT
    game_running || fail "the game quit on Escape during play ($name)"
    status_line_shown || fail "the screen that stood while Escape was held is not the last frame of play ($name)"
    [ "$(pixels_differing "$held" "$(screenshot "held-$name")")" = 0 ] || fail "the screen changed while Escape was held ($name)"
    key_up Escape
    wait_screen_change "$held" 30 200
    status_line_shown && fail "still showing the game after Escape was released ($name)"
    # Back at the title, Escape quits the program normally (once the logo's zoom, which throws away the
    # keys typed during it, is over).
    press_until_exit 0 Escape
}

play_with_strategy "" "dirty-rectangles"
play_with_strategy "Up Up Up Up" "double-buffered"
play_with_strategy "Up Up Up" "page-flipping"
pass
