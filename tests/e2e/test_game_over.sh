# test_game_over.sh -- a game left alone without "-cheat" ends: the GAME OVER box spins across the last
# frame until a key, the name entry follows, and the title comes back (Escape there quits normally). Run
# with dirty rectangles and with page flipping, where the last frame is first brought onto page 0.
GAME_STEPS_ONLY=1
source "$(dirname "$0")/test_game_play.sh"

GAME_OVER_COLOUR="#f8c830"  # palette entry 2 of the game palette, (63, 50, 12) on the 0..63 scale

# The GAME OVER box: its gold letters, over a last frame whose status line shows no frame rate.
game_over_shown() {
    local shot
    shot=$(screenshot .over) || return 1
    [ "$(count_colour "$shot" "$STATUS_COLOUR" "$(region 200 8 240 0)" 4)" = 0 ] &&
        [ "$(count_colour "$shot" "$GAME_OVER_COLOUR" "$(region "$GAME_W" "$GAME_H" 0 0)" 2)" -ge 100 ]
}

# The name entry's prompt, white, at (64, 204).
name_entry_shown() {
    local shot
    shot=$(screenshot .entry) || return 1
    [ "$(count_colour "$shot" "#ffffff" "$(region 264 8 64 204)" 2)" -ge 200 ]
}

# quit_from_title: Escape at the title ends the program with exit code 0.
quit_from_title() {
    local tries
    for tries in 1 2 3; do
        press Escape
        for _ in $(seq 1 50); do game_running || break 2; sleep 0.1; done
    done
    wait_exit 0
}

game_left_alone() {
    local keys=$1 name=$2
    start_playing "$keys" "$name"
    wait_until 600 "the GAME OVER box ($name)" game_over_shown
    local box
    box=$(screenshot "box-$name")
    wait_screen_change "$box" 30 50  # the box drifts and turns
    game_over_shown || fail "the GAME OVER box went away by itself ($name)"
    press End
    # The name entry for the new score; then the title.
    wait_until 30 "the name entry ($name)" name_entry_shown
    local entry
    entry=$(screenshot "entry-$name")
    type_text "Ace"
    press Return
    wait_screen_change "$entry" 30 500
    quit_from_title
}

game_left_alone "" "dirty-rectangles"
game_left_alone "Up Up Up" "page-flipping"
pass
