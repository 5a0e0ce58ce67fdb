# test_game_play.sh -- a game played from the title with "-cheat" under every strategy this platform can
# prepare: the opening is skipped with a key, the ship flies left under thrust, stars move, a shot is
# fired, the status line names the strategy; Escape leads back to the title only once it is released.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# The ship's picture near its row, counted in a 64-pixel wide box centred on column X.
ship_pixels_at() { non_black_pixels "$1" "$(picture_area 64 40 $(($2 - 32)) $((GAME_H - 62)))"; }

# into_play KEYS NAME [SWITCHES...]: start-up with the preset mode and the strategy list moved by KEYS; on
# the title, which animates, one key starts a game, and in the opening one key skips the rest of it: play
# begins with the status line at the top.
into_play() {
    local keys=$1 name=$2
    shift 2
    start_game -jumpstart "$@"
    pass_mode_selector
    # shellcheck disable=SC2086
    choose_strategy $keys
    wait_mode_set 30
    local title
    wait_screen_drawn
    title=$(screenshot title)
    wait_screen_change "$title" 30 200
    press space
    local opening
    opening=$(screenshot opening)
    wait_screen_change "$opening" 30 100
    press Return
    wait_until 60 "the status line ($name)" status_line_shown
}

# play_with_strategy KEYS NAME: steering, thrust, fire and Escape in a game with "-cheat".
play_with_strategy() {
    local name=$2
    into_play "$1" "$name" -cheat
    local start moved later
    start=$(screenshot "start-$name")
    [ "$(ship_pixels_at "$start" $((GAME_W / 2)))" -ge 150 ] || fail "no ship in the middle at the start ($name)"
    key_down Left Up
    sleep 2
    moved=$(screenshot "moved-$name")
    key_up Left Up
    [ "$(ship_pixels_at "$moved" 32)" -ge 150 ] || fail "the ship did not reach the left edge ($name)"
    [ "$(ship_pixels_at "$moved" 32)" -gt "$(ship_pixels_at "$start" 32)" ] || fail "no ship on the left ($name)"
    later=$(screenshot "later-$name")
    # Stars move every tick: the upper half of the picture changes from one screenshot to the next.
    [ "$(pixels_differing "$moved" "$later" "$(picture_area 640 200 0 40)")" -ge 20 ] || fail "the stars stand still ($name)"
    press space
    status_line_shown || fail "the status line went away ($name)"

    # Escape held: the game is over but the frozen last frame stays until the key is released.
    key_down Escape
    sleep 1
    local held1 held2
    held1=$(screenshot "held1-$name")
    sleep 1
    held2=$(screenshot "held2-$name")
    [ "$(pixels_differing "$held1" "$held2")" = 0 ] || fail "the screen changed while Escape was held ($name)"
    game_running || fail "the game quit on Escape during play ($name)"
    key_up Escape
    wait_screen_change "$held2" 30 200
    status_line_shown && fail "still showing the game after Escape was released ($name)"
    # Back at the title, Escape quits the program normally (once the logo's zoom, which throws away the
    # keys typed during it, is over).
    press_until_exit 0 Escape
}

play_with_strategy "" "dirty-rectangles"
play_with_strategy "Up Up Up Up" "double-buffered"
play_with_strategy "Up Up Up" "page-flipping"
pass
