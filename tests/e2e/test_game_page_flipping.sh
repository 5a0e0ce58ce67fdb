# test_game_page_flipping.sh -- page flipping on the X11 drivers: with the virtual screen two pages tall
# that start-up asks for, the game's frame presenter draws frame after frame on alternate video pages and
# each shown frame is the one just drawn. A small program built from the game's library
# (tests/e2e/flip_probe.cpp) presents one frame per key press (the ship one step further right each time);
# a screenshot after each frame finds the ship where that frame put it, which it could not if the pages
# were not flipped.
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"

BUILD_DIR=$(dirname "$GAME")

ship_pixels_at() { non_black_pixels "$1" "$(picture_area 40 40 $(($2 - 20)) $((GAME_H - 62)))"; }
ship_shown_at() {
    local shot
    shot=$(screenshot .frame) || return 1
    [ "$(ship_pixels_at "$shot" "$1")" -ge 100 ]
}
frame_reported() { grep -q "^frame $1 " "$E2E_WORK/game.out"; }

FRAMES=6
GAME=$(tool e2e_flip_probe) || exit 1
start_game "$BUILD_DIR/demo.dat" "$FRAMES"
wait_window
for frame in $(seq 1 "$FRAMES"); do
    wait_until 30 "frame $frame" frame_reported "$frame"
    expected_page=$((frame % 2))
    grep -q "^frame $frame page $expected_page$" "$E2E_WORK/game.out" || fail "frame $frame not on page $expected_page"
    column=$((60 + 80 * frame))
    wait_until 30 "the ship of frame $frame at column $column" ship_shown_at "$column"
    shot=$(screenshot "frame-$frame")
    [ "$(ship_pixels_at "$shot" $((column - 80)))" = 0 ] || fail "frame $frame still shows the ship of frame $((frame - 1))"
    [ "$(ship_pixels_at "$shot" $((column + 80)))" = 0 ] || fail "frame $frame shows a ship further on"
    press space
done
wait_exit 0
pass
