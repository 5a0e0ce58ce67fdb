// bench_replay.cpp -- what recording a game costs: one world tick of a busy scene run as the game loop
// runs it, with and without a recording under way, and the recording's own work for a tick alone (the
// record kept, the state hashed at every checkpoint). The ratio report sets both against the tick.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "effects/effects.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/metaball_pool.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor::bench {
namespace {

constexpr int RESTART_TICKS = 20000;  // the scene and the recording start over this often
// An effects step comes with every this many world ticks (4 at 640 wide, 13 at 1920).
int effects_every() { return world_ticks_per_second() / EFFECTS_STEPS_PER_SECOND; }

// A game in full swing: all aliens in play, full thrust, fire and nukes held, a lit fire and the
// metaball clusters falling. The ship cannot be wrecked.
class RecordedScene {
public:
    RecordedScene(int w, int h, bool record) : world_(w, h, 1)
    {
        if (!world_.ok()) return;
        replay_record_games(record);
        restart();
    }

    bool ok() const { return world_.ok(); }

    // The next tick's number; every RESTART_TICKS ticks the scene starts over outside the measurement.
    long next_tick(benchmark::State& state)
    {
        if (++tick_ % RESTART_TICKS == 0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        return tick_;
    }

    void restart()
    {
        set_rand_state(1);
        cheat_flag = 1;
        turbo_flag = 1;
        replay_start_game(NOT_DAILY);
        reset_game();
        game.active_aliens = ALIEN_COUNT;
        for (int burst = 0; burst < 4; burst++)
            emit_particles(float(SCREEN_W * (burst + 1) / 5), float(SCREEN_H * 2 / 3), 0.0f, -4.0f, 128, 5.0f);
        for (int step = 0; step < 9; step++) metaball_pool->update(4 << 16);
        key[KEY_SPACE] = 1;
        key[KEY_Z] = 1;
    }

private:
    PlayWorld world_;
    long tick_ = 0;
};

// One world tick as play runs it, with the effects steps and timer points of the screen width's pace.
void BM_WorldTick(benchmark::State& state, bool record)
{
    RecordedScene scene(int(state.range(0)), int(state.range(1)), record);
    if (!scene.ok()) return state.SkipWithError("no mode or data file");
    for (auto _ : state) {
        scene.next_tick(state);
        run_world_tick();  // the world's own clock gives the effects steps and points of the width's pace
    }
}
BENCHMARK_CAPTURE(BM_WorldTick, plain, false)->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldTick, recording, true)->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// The recording's part of a tick alone: the four questions of a tick, the record kept and, every 32nd
// tick, the hash of the busy scene's whole state.
void BM_RecordingAlone(benchmark::State& state)
{
    RecordedScene scene(int(state.range(0)), int(state.range(1)), true);
    if (!scene.ok()) return state.SkipWithError("no mode or data file");
    const int every = effects_every(), second = world_ticks_per_second();
    for (auto _ : state) {
        const long tick = scene.next_tick(state);
        benchmark::DoNotOptimize(replay_tick_controls(CONTROL_FIRE | CONTROL_ACCELERATE));
        benchmark::DoNotOptimize(replay_clock_points(int(tick % second == 0)));
        benchmark::DoNotOptimize(replay_clock_steps(int(tick % every == 0)));
        replay_end_tick(world_state_hash);
    }
}
BENCHMARK(BM_RecordingAlone)->Args({640, 480})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vexmoor::bench
