# test_game_over.sh -- a game left alone without "-cheat" ends: the GAME OVER box spins across the last
# frame until a key, the name entry follows, and the title comes back (Escape there quits normally). Run
# with dirty rectangles and with page flipping, where the last frame is first brought onto page 0.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

game_left_alone() {
    local keys=$1 name=$2
    start_playing_with "$keys"
    wait_until 600 "the GAME OVER box ($name)" game_over_shown
    local box
    box=$(screenshot "box-$name")
    wait_screen_change "$box" 30 50  # the box drifts and turns
    wait_until 30 "the box to go on turning ($name)" game_over_shown
    press End
    # The name entry for the new score; then the title.
    wait_until 30 "the name entry ($name)" prompt_shown
    local entry
    entry=$(screenshot "entry-$name")
    type_text "Ace"
    press Return
    wait_screen_change "$entry" 30 500
    # Escape at the title ends the program with exit code 0.
    press_until_exit 0 Escape
}

game_left_alone "" "dirty-rectangles"
game_left_alone "Up Up Up" "page-flipping"
pass
