// bench_support.cpp -- the screen modes, the data file and the world of play that the benchmarks share.
// Built on Google Benchmark.
#include "bench/bench_support.h"

#include "effects/effects.h"
#include "game/game.h"
#include "game/world_update.h"
#include "shell/shell.h"

namespace vexmoor::bench {

namespace {

int silent_play(const SAMPLE*, int, int, int, int) { return 0; }
void silent_adjust(const SAMPLE*, int, int, int, int) {}
void silent_stop(const SAMPLE*) {}

}  // namespace

bool use_mode(int w, int h, int depth, int pages)
{
    const int virtual_h = pages > 1 ? pages * h : h;
    if (SCREEN_W == w && SCREEN_H == h && VIRTUAL_H == virtual_h && bitmap_color_depth(screen) == depth) return true;
    set_color_depth(depth);
    return set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, pages > 1 ? virtual_h : 0) == 0;
}

bool use_default_mode() { return use_mode(640, 480); }

DATAFILE* use_datafile()
{
    static DATAFILE* loaded = nullptr;  // one copy for the whole run, released by the library at exit
    if (!loaded) loaded = load_datafile(VEXMOOR_BENCH_DATAFILE);
    vexmoor::datafile = loaded;
    return loaded;
}

RangeMode::RangeMode(benchmark::State& state)
    : ok_(use_mode(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
{
    if (!ok_) state.SkipWithError("mode not available");
}

RangeMode::~RangeMode() { use_default_mode(); }

PlayWorld::PlayWorld(int w, int h, int pages) : saved_sound_(game_sound)
{
    game_sound = GameSound{silent_play, silent_adjust, silent_stop};
    ok_ = use_mode(w, h, 16, pages) && use_datafile() && create_particle_system() && create_metaball_pool();
}

PlayWorld::~PlayWorld()
{
    destroy_metaball_pool();
    destroy_particle_system();
    game_sound = saved_sound_;
    for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
    cheat_flag = 0;
    turbo_flag = 0;
}

}  // namespace vexmoor::bench
