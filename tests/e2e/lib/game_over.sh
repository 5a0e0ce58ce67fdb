# game_over.sh -- the GAME OVER box as a screenshot shows it: gold letters turning over the frozen last
# frame. Sourced by harness.sh; the tests name the standing corner (CORNER) that play would light.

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
