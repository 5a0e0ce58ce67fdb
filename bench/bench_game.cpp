// bench_game.cpp -- the cost of one game tick, of one presented frame and of one whole game frame in a busy
// scene (all 50 aliens, star pictures, shot and nuke in flight, a lit fire, eight metaball clusters) at
// 640 x 480, 1024 x 768 and 1920 x 1080, 16 bpp. A presented frame is shown on a memory screen, so that
// only the game's own work is measured; a whole game frame is shown on the real screen, as the game does.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/world_update.h"
#include "game/metaball_pool.h"
#include "present/dirty_list.h"
#include "present/present.h"
#include "program/glow.h"
#include "program/startup.h"
#include "shell/shell.h"

namespace vexmoor::bench {
namespace {

enum class Shown { ON_MEMORY_SCREEN, ON_REAL_SCREEN };

bool flips_pages(AnimationMethod method)
{
    return method == METHOD_PAGE_FLIPPING || method == METHOD_SYNCED_FLIPPING;
}

// Everything a game needs at one screen size, with the busy scene set up. On a memory screen the real
// screen is swapped for a memory bitmap while it lives; on the real screen the flipping strategies get
// their two video pages.
class BusyScene {
public:
    BusyScene(int w, int h, AnimationMethod method, Shown shown = Shown::ON_MEMORY_SCREEN)
        : pages_(shown == Shown::ON_REAL_SCREEN && flips_pages(method) ? 2 : 1), world_(w, h, pages_)
    {
        ok_ = world_.ok() && build_glow_sprite();
        if (!ok_) return;
        saved_method_ = animation_method;
        animation_method = method;
        real_screen_ = screen;
        back_buffer = create_bitmap(w, h);
        if (pages_ > 1) {
            for (int i = 0; i < pages_; i++) video_page[i] = create_video_bitmap(w, h);
            ok_ = video_page[0] && video_page[1];
        }
        if (shown == Shown::ON_MEMORY_SCREEN) {
            memory_screen_ = create_bitmap(w, h);
            screen = memory_screen_;
        }
        current_page = 0;
        fill_scene();
    }
    ~BusyScene()
    {
        if (!back_buffer) return;
        screen = real_screen_;
        for (BITMAP*& page : video_page) {
            if (page) destroy_bitmap(page);
            page = nullptr;
        }
        destroy_bitmap(back_buffer);
        back_buffer = nullptr;
        if (memory_screen_) destroy_bitmap(memory_screen_);
        destroy_bitmap(glow_sprite);
        glow_sprite = nullptr;
        animation_method = saved_method_;
    }
    BusyScene(const BusyScene&) = delete;
    BusyScene& operator=(const BusyScene&) = delete;

    bool ok() const { return ok_; }

    // The busy scene from its start: the same world, the same fire, the same generator state.
    void fill_scene()
    {
        set_rand_state(1);
        reset_game();
        game.active_aliens = ALIEN_COUNT;
        for (int i = 0; i < ALIEN_COUNT; i++) {
            game.aliens[i].x = 20 + (i * 97) % (SCREEN_W - 40);
            game.aliens[i].y = 30 + (i * 53) % (SCREEN_H - 140);
        }
        for (int i = 0; i < SCROLL_STAR_COUNT; i += 8)
            game.scroll_stars[i].picture = data_bitmap(OBJ_STAR_PICTURE_FIRST + (i / 8) % STAR_PICTURES);
        game.projectile_flags = SHOT_FLYING | NUKE_FLYING;
        game.shot_x = SCREEN_W / 3;
        game.shot_y = SCREEN_H / 2;
        game.nuke_x = SCREEN_W * 2 / 3;
        game.nuke_y = SCREEN_H / 2;
        game.thrust = 25;
        game.thrusting = -1;
        for (int burst = 0; burst < 4; burst++)
            emit_particles(float(SCREEN_W * (burst + 1) / 5), float(SCREEN_H * 2 / 3), 0.0f, -4.0f, 128, 5.0f);
        for (int step = 0; step < 8; step++) particle_system->update(5 << 16);
        // Eight metaball clusters: one is placed per step, and each is drawn once it has moved.
        for (int step = 0; step < 9; step++) metaball_pool->update(4 << 16);
        // The controls held throughout: full thrust, fire and nuke; the ship cannot be wrecked.
        cheat_flag = 1;
        turbo_flag = 1;
        key[KEY_SPACE] = 1;
        key[KEY_Z] = 1;
        clear_bitmap(back_buffer);
        clear_bitmap(screen);
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
    }

private:
    int pages_;  // video pages: two for the flipping strategies on the real screen, else the screen alone
    PlayWorld world_;
    bool ok_ = false;
    AnimationMethod saved_method_{};
    BITMAP* real_screen_ = nullptr;
    BITMAP* memory_screen_ = nullptr;
};

void BM_UpdateWorld(benchmark::State& state)
{
    BusyScene scene(int(state.range(0)), int(state.range(1)), METHOD_DOUBLE_BUFFERED);
    if (!scene.ok()) return state.SkipWithError("no mode or data file");
    for (auto _ : state) {
        update_world(read_player_controls());
        benchmark::DoNotOptimize(game.score);
    }
}
BENCHMARK(BM_UpdateWorld)->Args({640, 480})->Args({1024, 768})->Args({1920, 1080});

void BM_PresentFrame(benchmark::State& state, AnimationMethod method)
{
    BusyScene scene(int(state.range(0)), int(state.range(1)), method);
    if (!scene.ok()) return state.SkipWithError("no mode or data file");
    for (auto _ : state) present_frame();
    state.counters["rects"] = dirty_list.count;
}
BENCHMARK_CAPTURE(BM_PresentFrame, double_buffered, METHOD_DOUBLE_BUFFERED)
    ->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PresentFrame, dirty_rectangles, METHOD_DIRTY_RECTANGLES)
    ->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

constexpr int FRAMES_PER_SECOND = 60;
constexpr int SCENE_FRAMES = 120;  // two seconds of play, then the scene starts over

// How many ticks of a counter running at `per_second` fall into frame n of a 60 Hz display.
int ticks_in_frame(long n, int per_second)
{
    return static_cast<int>((n + 1) * per_second / FRAMES_PER_SECOND - n * per_second / FRAMES_PER_SECOND);
}

// One game frame as the game loop runs it at 60 frames a second: the world ticks due in it (the game
// timer fires every 6400 / SCREEN_W ms), the effects steps due (25 a second, run by the world update)
// and present_frame, shown on the real screen. Every two seconds of play the busy scene starts over
// outside the measurement, so every strategy is measured on the same frames. The ratio report shows the
// CPU time of a frame as a share of a 60 Hz frame (16.7 ms).
void BM_GameFrame(benchmark::State& state, AnimationMethod method)
{
    BusyScene scene(int(state.range(0)), int(state.range(1)), method, Shown::ON_REAL_SCREEN);
    if (!scene.ok()) return state.SkipWithError("no mode, video pages or data file");
    long frame = 0;
    long rectangles = 0, updates = 0;
    for (auto _ : state) {
        if (frame == SCENE_FRAMES) {
            state.PauseTiming();
            scene.fill_scene();
            frame = 0;
            state.ResumeTiming();
        }
        for (int tick = ticks_in_frame(frame, world_ticks_per_second()); tick > 0; tick--)
            update_world(read_player_controls());  // the world's clock gives the effects steps due
        present_frame();
        if (method == METHOD_DIRTY_RECTANGLES) {
            rectangles += last_flush.rectangles;
            updates += last_flush.updates;
        }
        frame++;
    }
    if (method == METHOD_DIRTY_RECTANGLES) {
        // Per frame: the rectangles brought over, and the screen updates made for them (each rectangle was one
        // before the bands).
        state.counters["rects"] = benchmark::Counter(static_cast<double>(rectangles), benchmark::Counter::kAvgIterations);
        state.counters["updates"] = benchmark::Counter(static_cast<double>(updates), benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK_CAPTURE(BM_GameFrame, double_buffered, METHOD_DOUBLE_BUFFERED)
    ->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})->Iterations(3 * SCENE_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, page_flipping, METHOD_PAGE_FLIPPING)
    ->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})->Iterations(3 * SCENE_FRAMES)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, dirty_rectangles, METHOD_DIRTY_RECTANGLES)
    ->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})->Iterations(3 * SCENE_FRAMES)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vexmoor::bench
