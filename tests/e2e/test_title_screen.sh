# test_title_screen.sh -- the title screen and the credits at three screen sizes. At 640 x 480 the start-up
# shows "Scanning for author credits..." with the paths being searched, then the title: the logo stands,
# the scroller moves and a credited name stands in the top-left corner; a key starts a game and Escape
# quits. At 320 x 240 no scan runs: no path and no name, but stars and scroller. At 1024 x 768 the title runs.
source "$(dirname "$0")/lib/harness.sh"
E2E_SCREEN=1024x768x24
e2e_setup "$@"

# No sound card here: a config without sound keeps the start-up free of the sound alert.
printf '[sound]\ndigi_card = 0\nmidi_card = 0\n' >"$HOME/allegro.cfg"

# The game expects to sit one folder below a source tree with the contributors file: build one from the
# project's own sources. A long source file without a comment end (sparse, so it costs no disk) keeps the
# scan busy long enough to be seen.
begin_case "the project's own tree"
[ -f "$(dirname "$ORIGINAL_GAME")/patches.dat" ] && cp "$(dirname "$ORIGINAL_GAME")/patches.dat" "$TREE/build/"
(cd "$E2E_REPO" && git ls-files -z -- '*.cpp' '*.h' | xargs -0 cp --parents -t "$TREE") || fail "could not copy the sources"
mkdir -p "$TREE/slow"
truncate -s 1G "$TREE/slow/long_comment.c"

# place W H: the mode looked for on the screen is W x H.
place() { GAME_W=$1; GAME_H=$2; W=$1; H=$2; }

GREY="#a0a0a0"
_grey_in() { [ "$(count_colour "$1" "$GREY" "$2" 4)" -gt 0 ]; }
_scanning_shown() {
    local shot
    shot=$(screenshot scanning) || return 1
    _grey_in "$shot" "$(picture_area "$W" 8 0 $((H / 2 - 16)))" && _grey_in "$shot" "$(picture_area "$W" 8 0 $((H / 2 + 8)))"
}
_scroller_drawn() {
    local shot
    shot=$(screenshot title) || return 1
    [ "$(non_black_pixels "$shot" "$(picture_area "$W" 24 0 $((H - 24)))")" -gt 0 ]
}
_name_shown() {
    local shot
    shot=$(screenshot name) || return 1
    [ "$(non_black_pixels "$shot" "$(picture_area 300 16 0 4)")" -gt 50 ]
}
# A screenshot taken at least a second after the given one ($1 = its time in seconds since the epoch).
_NEXT_AFTER=0
_second_passed() { [ "$(date +%s%N)" -ge "$_NEXT_AFTER" ]; }
shot_a_second_later() {
    _NEXT_AFTER=$(($(date +%s%N) + 1000000000))
    wait_until 5 "a second to pass" _second_passed
    screenshot "$1"
}


# choose_mode KEYS: the resolution list has the focus after one Tab; KEYS move from 640 x 480. Then the
# strategy dialog's preset (dirty rectangles) is accepted and the game's picture comes up.
choose_mode() {
    start_game -jumpstart
    pass_mode_selector Tab "$@" Return
    choose_strategy
    wait_mode_set
}

# --- 640 x 480: scan, credits, a game, quit ---
place 640 480
choose_mode
wait_until 60 "the credits scan with a path" _scanning_shown
wait_until 120 "the title's scroller" _scroller_drawn
wait_until 30 "a credited name in the top-left corner" _name_shown
first=$(screenshot first)
second=$(shot_a_second_later second)
logo_box=$(picture_area 320 128 0 $((H / 2 - 96)))
# File names fly over the logo's box, so a part of it changes; the logo itself stays where it is.
for shot in "$first" "$second"; do
    logo_pixels=$(non_black_pixels "$shot" "$logo_box")
    [ "$logo_pixels" -gt 12000 ] || fail "the logo is missing: $logo_pixels pixels"
done
logo_changed=$(pixels_differing "$first" "$second" "$logo_box")
[ "$logo_changed" -lt 12000 ] || fail "the logo did not stand still: $logo_changed pixels changed"
scroller_changed=$(pixels_differing "$first" "$second" "$(picture_area "$W" 24 0 $((H - 24)))")
[ "$scroller_changed" -gt 100 ] || fail "the scroller did not move: $scroller_changed pixels changed"

before=$(screenshot before_game)
press space
wait_screen_change "$before" 30 20000   # the title gives way to the game's opening
game_running || fail "the game ended instead of starting a game"
press_until_exit 0 Escape 120

# --- 320 x 240: no scan, so no paths and no names; stars and scroller ---
place 320 240
choose_mode Up Up
wait_until 60 "the title's scroller" _scroller_drawn
first=$(screenshot small_first)
[ "$(count_colour "$first" "$GREY" "$(picture_area "$W" 8 0 $((H / 2 + 8)))" 4)" -eq 0 ] || fail "a path was shown at 320 x 240"
second=$(shot_a_second_later small_second)
# The stars fly out from the centre and may cross that strip, a pixel each; a credited name lights dozens.
credit_pixels=$(non_black_pixels "$second" "$(picture_area 300 20 0 4)")
[ "$credit_pixels" -lt 10 ] || fail "credit text at 320 x 240 ($credit_pixels pixels lit)"
# Right of the logo and above the scroller only stars are drawn.
stars=$(non_black_pixels "$second" "$(picture_area 160 180 160 4)")
[ "$stars" -gt 0 ] || fail "no stars at 320 x 240"
scroller_changed=$(pixels_differing "$first" "$second" "$(picture_area "$W" 24 0 $((H - 24)))")
[ "$scroller_changed" -gt 50 ] || fail "the scroller did not move at 320 x 240"
press_until_exit 0 Escape

# --- 1024 x 768: the title runs and Escape quits ---
rm -f "$TREE/slow/long_comment.c"
place 1024 768
choose_mode Down Down
wait_until 60 "the title's scroller" _scroller_drawn
wait_until 30 "a credited name in the top-left corner" _name_shown
first=$(screenshot large_first)
second=$(shot_a_second_later large_second)
scroller_changed=$(pixels_differing "$first" "$second" "$(picture_area "$W" 24 0 $((H - 24)))")
[ "$scroller_changed" -gt 100 ] || fail "the scroller did not move at 1024 x 768"
press_until_exit 0 Escape
no_message "the title screen"
pass
