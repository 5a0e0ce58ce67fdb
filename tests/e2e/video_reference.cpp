// video_reference.cpp -- the frames the game draws of a recording at chosen moments of a video, on a real
// X display (a 16-bit window), as PPM files: what test_video_render.sh compares a rendered video's decoded
// frames with. Frame n shows the world after every tick of the first n / 60 seconds, with the retrace count
// at 70 a second and the status line's frame rate of a game shown 60 times a second.
// Usage: video_reference DEMO.DAT RECORDING OUT_FOLDER FRAME...   (frames in rising order)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/effects.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/world_update.h"
#include "program/glow.h"
#include "program/startup.h"
#include "replay/replay.h"
#include "shell/shell.h"

using namespace vexmoor;

namespace {

int silent_play(const SAMPLE*, int, int, int, int) { return -1; }
void silent_adjust(const SAMPLE*, int, int, int, int) {}
void silent_stop(const SAMPLE*) {}

bool write_ppm(const std::string& path, BITMAP* bitmap)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", bitmap->w, bitmap->h);
    for (int y = 0; y < bitmap->h; y++)
        for (int x = 0; x < bitmap->w; x++) {
            const int p = getpixel(bitmap, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(getr(p)), static_cast<unsigned char>(getg(p)),
                                          static_cast<unsigned char>(getb(p))};
            std::fwrite(rgb, 1, 3, out);
        }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: video_reference DEMO.DAT RECORDING OUT_FOLDER FRAME...\n");
        return 2;
    }
    std::string why;
    replay_record_games(false);
    if (!replay_open(argv[2], &why)) {
        std::fprintf(stderr, "video_reference: %s %s\n", argv[2], why.c_str());
        return 1;
    }
    if (allegro_init() != 0) return 1;
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, replay_screen_w(), replay_screen_h(), 0, 0) != 0) {
        std::fprintf(stderr, "video_reference: no %d x %d mode: %s\n", replay_screen_w(), replay_screen_h(),
                     allegro_error);
        return 1;
    }
    datafile = load_datafile(argv[1]);
    if (!datafile || !build_glow_sprite() || !create_particle_system() || !create_metaball_pool()) return 1;
    set_palette(data_palette(OBJ_GAME_PALETTE));
    back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
    animation_method = METHOD_DOUBLE_BUFFERED;

    game_sound = GameSound{silent_play, silent_adjust, silent_stop};
    begin_game(NOT_DAILY);
    begin_play();
    const long tick_ms = world_tick_ms(SCREEN_W);
    long ticks = 0;
    for (int i = 4; i < argc; i++) {
        const long frame = std::strtol(argv[i], nullptr, 10);
        while (ticks < frame * 1000 / (60 * tick_ms) && !game.game_over && !replay_ticks_exhausted()) {
            run_world_tick();
            ticks++;
        }
        retrace_count = static_cast<int>(frame * 70 / 60);
        fps = frame >= 60 ? 60 : 0;
        present_frame();
        if (!write_ppm(std::string(argv[3]) + "/frame-" + argv[i] + ".ppm", screen)) return 1;
    }
    return 0;
}
