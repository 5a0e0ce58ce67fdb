// bench_support.h -- what the benchmarks share: a real screen mode of a chosen size, the data file, the
// game's world objects with the sound silenced, and the game's pace.
// Built on Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <allegro.h>

#include "game/game.h"
#include "game/world_update.h"

namespace vexmoor::bench {

// Sets a windowed 16-bit (or 15-bit) mode of w x h unless it is already set; false when it cannot. With
// pages > 1 the virtual screen is that many screens tall, where the flipping strategies find their pages.
bool use_mode(int w, int h, int depth = 16, int pages = 1);
// The mode every benchmark starts from and goes back to: 640 x 480 at 16 bits.
bool use_default_mode();
// Loads demo.dat once and sets vexmoor::datafile.
DATAFILE* use_datafile();

// The mode of a benchmark run at the size of its arguments, state.range(0) x state.range(1) at 16 bits,
// for as long as this lives; then the default mode again. When the mode cannot be set, the run is marked
// skipped with an error and ok() is false: the benchmark then returns at once.
class RangeMode {
public:
    explicit RangeMode(benchmark::State& state);
    ~RangeMode();
    RangeMode(const RangeMode&) = delete;
    RangeMode& operator=(const RangeMode&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_;
};

// The game's world for a benchmark of play at w x h (pages as for use_mode), for as long as this lives:
// the mode and the data file, the fire and the metaball pool created, every sound call silenced. When it
// ends the pools are destroyed, the sound is restored, and the keys, cheat and turbo a benchmark held are
// released.
class PlayWorld {
public:
    PlayWorld(int w, int h, int pages);
    ~PlayWorld();
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    // False when the mode, the data file or a pool could not be had; the world must not be used then.
    bool ok() const { return ok_; }

private:
    GameSound saved_sound_;
    bool ok_ = false;
};

// The game's pace: the world ticks once every 6400 / SCREEN_W ms (100 times a second at 640 wide, 333 at
// 1920), the effects step 25 times a second.
constexpr int EFFECTS_STEPS_PER_SECOND = 25;
inline int world_ticks_per_second() { return 1000 / (6400 / SCREEN_W); }

}  // namespace vexmoor::bench
