// flip_probe.cpp -- presents one game frame by page flipping for every key pressed; prints the frame
// number and the page it was drawn on. Usage: e2e_flip_probe DATAFILE FRAMES
#include <cstdio>
#include <cstdlib>

#include "game/game.h"
#include "present/present.h"
#include "program/glow.h"
#include "program/startup.h"
#include "shell/shell.h"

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
