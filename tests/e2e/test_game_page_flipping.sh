# test_game_page_flipping.sh -- page flipping on the X11 drivers: with the virtual screen two pages tall
# that start-up asks for, the game's frame presenter draws frame after frame on alternate video pages and
# each shown frame is the one just drawn. A small program built from the game's library presents one
# frame per key press (the ship one step further right each time); a screenshot after each frame finds
# the ship where that frame put it, which it could not if the pages were not flipped.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

SOURCE_ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=$(dirname "$GAME")
GAME_W=640
GAME_H=480

PROBE="$E2E_WORK/flip_probe"
cat >"$PROBE.cpp" <<'PROBE'
// flip_probe.cpp -- presents one game frame by page flipping for every key pressed; prints the frame
// number and the page it was drawn on.
#include <cstdio>

#include "game/game.h"
#include "shell/shell.h"
#include "shell/startup.h"

using namespace vexmoor;

int main(int argc, char** argv)
{
    if (argc < 3 || allegro_init() != 0) return 2;
    install_keyboard();
    install_timer();
    if (!set_game_mode(GFX_AUTODETECT, 640, 480, 16, METHOD_PAGE_FLIPPING)) return 3;
    datafile = load_datafile(argv[1]);
    if (!datafile || !build_glow_sprite()) return 4;
    animation_method = METHOD_PAGE_FLIPPING;
    prepare_strategy(METHOD_PAGE_FLIPPING);
    back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
    for (ScrollStar& star : game.scroll_stars) star = ScrollStar{0, 0, -100, nullptr};
    game.active_aliens = 0;
    game.ship_frame = OBJ_SHIP_STRAIGHT;
    const int frames = std::atoi(argv[2]);
    for (int frame = 1; frame <= frames; frame++) {
        game.ship_x = (60 + 80 * frame) * 8;
        present_frame();
        std::printf("frame %d page %d\n", frame, current_page);
        std::fflush(stdout);
        readkey();
    }
    return 0;
}
PROBE
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -I"$SOURCE_ROOT" -o "$PROBE" "$PROBE.cpp" "$BUILD_DIR/libvexmoor_core.a" \
    $(pkg-config --cflags --libs allegro) -lm >"$E2E_WORK/probe_build.log" 2>&1 ||
    fail "the probe did not build: $(cat "$E2E_WORK/probe_build.log")"

region() {
    local root_w root_h
    read -r root_w root_h < <(xdotool getdisplaygeometry)
    echo "${1}x${2}+$(((root_w - GAME_W) / 2 + $3))+$(((root_h - GAME_H) / 2 + $4))"
}
ship_pixels_at() { non_black_pixels "$1" "$(region 40 40 $(($2 - 20)) $((GAME_H - 62)))"; }
ship_shown_at() {
    local shot
    shot=$(screenshot .frame) || return 1
    [ "$(ship_pixels_at "$shot" "$1")" -ge 100 ]
}
frame_reported() { grep -q "^frame $1 " "$E2E_WORK/game.out"; }

FRAMES=6
GAME=$PROBE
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
