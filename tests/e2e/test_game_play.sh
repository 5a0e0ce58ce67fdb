# test_game_play.sh -- a game played from the title with "-cheat" under every strategy this platform can
# prepare: the opening is skipped with a key, the ship flies left under thrust, stars move, a shot is
# fired, the status line names the strategy; Escape leads back to the title only once it is released.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

GAME_W=640
GAME_H=480
STATUS_COLOUR="#b0e0fc"   # palette entry 7 of the game palette, (44, 56, 63) on the 0..63 scale

# region W H X Y: a rectangle of the game's picture in root-window coordinates. The full-screen driver
# centres the picture on the root window.
region() {
    local root_w root_h
    read -r root_w root_h < <(xdotool getdisplaygeometry)
    echo "${1}x${2}+$(((root_w - GAME_W) / 2 + $3))+$(((root_h - GAME_H) / 2 + $4))"
}

status_line_shown() {
    local shot
    shot=$(screenshot .status) || return 1
    [ "$(count_colour "$shot" "$STATUS_COLOUR" "$(region 400 8 0 0)" 4)" -ge 60 ]
}

# The ship's picture near its row, counted in a 64-pixel wide box centred on column X.
ship_pixels_at() { non_black_pixels "$1" "$(region 64 40 $(($2 - 32)) $((GAME_H - 62)))"; }

_STILL_SINCE=
_screen_still() {
    local shot
    shot=$(screenshot .still) || return 1
    if [ -n "$_STILL_SINCE" ] && [ "$(pixels_differing "$E2E_WORK/.still-first.png" "$shot")" = 0 ] &&
        [ "$(non_black_pixels "$shot")" -gt 0 ]; then
        [ $((SECONDS - _STILL_SINCE)) -ge 2 ]
        return
    fi
    cp "$shot" "$E2E_WORK/.still-first.png"
    _STILL_SINCE=$SECONDS
    return 1
}
# wait_screen_still: until the screen has shown the same picture (not black) for two seconds: a dialog
# is up and has settled.
wait_screen_still() {
    _STILL_SINCE=
    wait_until "$E2E_TIMEOUT" "the screen to settle" _screen_still
}

# start_playing KEYS NAME [SWITCHES...]: start-up with the preset mode and the strategy list moved by
# KEYS, a game started from the title and its opening skipped, until the status line shows.
start_playing() {
    local keys=$1 name=$2
    shift 2
    start_game -jumpstart "$@"
    wait_window
    wait_screen_drawn
    wait_screen_still
    local selector dialog
    selector=$(screenshot selector)
    press Return
    wait_screen_change "$selector"
    wait_screen_still
    dialog=$(screenshot dialog)
    # shellcheck disable=SC2086
    press $keys Return
    wait_screen_change "$dialog" 30 2000

    # The title screen animates; any key but Escape starts a game.
    local title
    wait_screen_drawn
    title=$(screenshot title)
    wait_screen_change "$title" 30 200
    press space
    # The opening: a key skips the rest of it, and play begins with the status line at the top.
    local opening
    opening=$(screenshot opening)
    wait_screen_change "$opening" 30 100
    press Return
    wait_until 60 "the status line ($name)" status_line_shown
}

# play_with_strategy KEYS NAME: steering, thrust, fire and Escape in a game with "-cheat".
play_with_strategy() {
    local name=$2
    start_playing "$1" "$name" -cheat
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
    [ "$(pixels_differing "$moved" "$later" "$(region 640 200 0 40)")" -ge 20 ] || fail "the stars stand still ($name)"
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

# The GAME OVER test uses the steps above.
[ -n "${GAME_STEPS_ONLY:-}" ] && return 0

play_with_strategy "" "dirty-rectangles"
play_with_strategy "Up Up Up Up" "double-buffered"
play_with_strategy "Up Up Up" "page-flipping"
pass
