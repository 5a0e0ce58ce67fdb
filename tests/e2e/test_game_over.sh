# test_game_over.sh -- a game left alone without "-cheat" ends: the GAME OVER box spins across the last
# frame until a key, the name entry follows, and the title comes back (Escape there quits normally). Run
# with dirty rectangles and with page flipping, where the last frame is first brought onto page 0.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

GAME_OVER_COLOUR="#f8c830"  # palette entry 2 of the game palette, (63, 50, 12) on the 0..63 scale

# moving_gold FIRST SECOND: how many pixels of the picture changed between two screenshots and are gold
# in the second: the turning letters of the box, not the gold that stands still in a frozen frame.
moving_gold() {
    local picture
    picture=$(game_picture_region)
    convert "$2" -crop "$picture" +repage -alpha off -fuzz 2% -fill white -opaque "$GAME_OVER_COLOUR" \
        -fill black +opaque white "$E2E_WORK/.gold.png"
    convert "$1" "$2" -crop "$picture" +repage -alpha off -compose difference -composite -colorspace gray \
        -threshold 0 "$E2E_WORK/.changed.png"
    convert "$E2E_WORK/.gold.png" "$E2E_WORK/.changed.png" -compose multiply -composite \
        -format '%[fx:round(mean*w*h)]' info:
}

# The GAME OVER box: gold letters moving over a frozen last frame. The box travels down the diagonal, so
# the bottom-left corner of the picture never changes under it, while in play stars cross it every tick.
game_over_shown() {
    local first second
    first=$(screenshot .over1) || return 1
    second=$(screenshot .over2) || return 1
    [ "$(pixels_differing "$first" "$second" "$(picture_area $CORNER)")" = 0 ] &&
        [ "$(moving_gold "$first" "$second")" -ge 30 ]
}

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
