# test_game_over_taps.sh -- a player still fighting as the ship is wrecked sees the GAME OVER box: fire
# tapped three times a second right up to the box (and once more as it appears) does not end it, nor does
# fire held down through the wreck, until the key has come up; a press after that ends it as always.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

# title_shown: the title's logo stands (play and the frozen last frame never light that much of its place).
title_shown() {
    local shot lit
    shot=$(screenshot .logo "$(title_logo_area)") && lit=$(non_black_pixels "$shot") && [ "$lit" -ge "$TITLE_LOGO_LIT" ]
}
box_there() { game_over_shown && ! title_shown; }
skipped() { prompt_shown || title_shown; }
box_or_skipped() { box_there || skipped; }

# still_playing: the status line is read and still shows the frame rate; at the GAME OVER the last frame's
# status line shows none.
still_playing() {
    local text
    text=$(status_text) || return 0  # unreadable for a moment: go on as in play
    [[ $text != *"Score:"* || $text == *" fps)"* ]]
}
box_begun() { ! still_playing; }
entry_or_title() { prompt_shown || title_ready; }
# leave_box NAME: End leaves the box; the name entry follows when the score made the table (every shot
# costs 100 points, so a game of taps may end below zero), then the title, and Escape quits.
leave_box() {
    press End
    wait_until 30 "the name entry or the title after End ($1)" entry_or_title
    if prompt_shown; then
        type_text "$1"
        press Return
        wait_title_ready
    fi
    press_until_exit 0 Escape
}

# box_stays SECONDS NAME: the box goes on turning for that long; neither the name entry nor the title comes.
box_stays() {
    local until=$((SECONDS + $1))
    while [ $SECONDS -lt $until ]; do
        skipped && fail "$2: the GAME OVER box was left without a key that ends it"
        wait_until 10 "the GAME OVER box to go on turning ($2)" box_there
    done
}

# into_fight: play until the status line shows the frame rate (a second of play has passed).
into_fight() {
    start_playing_with "$1"
    wait_until 60 "the frame rate in the status line" status_fps
}

# Fire tapped three times a second while the ship is wrecked, and once more as soon as the picture's
# bottom-left corner, where stars cross in play every moment, stands still: the last frame under the box.
# That press lands in the box's first moments (the corner is watched every 2 ms).
into_fight ""
taps=$(tap_probe taps_until_still "$(game_window)" space 80 333 250 600000 "$(picture_area $CORNER)") ||
    fail "the ship was never wrecked"
echo "the last tap came ${taps#still } ms after the picture stood still"
wait_until 600 "the GAME OVER box after the taps" box_or_skipped
skipped && fail "taps: the GAME OVER box was skipped"
screenshot box-after-taps >/dev/null
box_stays 3 taps
leave_box Tap

# Fire held down through the wreck: its repeats do not end the box, nor does letting it go; End does.
into_fight "Up Up Up"
key_down space
at_exit "xdotool keyup space"
wait_until 600 "the GAME OVER box with fire held" box_begun
wait_until 30 "the GAME OVER box with fire held" box_or_skipped
skipped && fail "held: the GAME OVER box was skipped"
box_stays 3 held
key_up space
box_stays 2 released
screenshot box-after-release >/dev/null
leave_box Held
pass
