// bench_effects.cpp -- the fire effect's cost per tick and per frame with the whole pool of 1024 particles
// alive, at 640 x 480 and 1920 x 1080, against the diffusion written cell by cell and the drawing done
// with the library's own additive blender.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "effects/diffuse_cell_by_cell.h"
#include "effects/effects.h"
#include "effects/particle_system.h"
#include "shell/shell.h"

namespace {

using vexmoor::Particle;
using vexmoor::ParticleSystem;

constexpr fixed SCROLL_4 = 4 << 16;

// A full pool spread over the screen, moving in all directions; the dead are put back where they
// started so that every tick moves 1024 particles.
class BusyFire {
public:
    BusyFire() : fire(vexmoor::PARTICLE_COUNT)
    {
        vexmoor::set_rand_state(1);
        for (int i = 0; i < fire.particle_count(); ++i) {
            const float x = static_cast<float>(vexmoor::rand() % fire.half_width());
            const float y = static_cast<float>(vexmoor::rand() % fire.half_height());
            const float vx = static_cast<float>(vexmoor::rand() % 9 - 4) * 0.5f;
            const float vy = static_cast<float>(vexmoor::rand() % 9 - 4) * 0.5f;
            start.push_back(Particle{1, x, y, vx, vy});
        }
        refill();
        for (int tick = 0; tick < 50; ++tick) tick_once();  // a map in its steady state
    }
    void refill()
    {
        for (int i = 0; i < fire.particle_count(); ++i)
            if (!fire.particle(i).alive) fire.particle(i) = start[i];
    }
    void tick_once()
    {
        refill();
        fire.update(SCROLL_4);
    }
    ParticleSystem fire;
    std::vector<Particle> start;
};

void ignore_rect(int, int, int, int) {}

void BM_ParticleUpdate(benchmark::State& state)
{
    const vexmoor::bench::RangeMode mode(state);
    if (!mode.ok()) return;
    BusyFire busy;
    for (auto _ : state) {
        busy.tick_once();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParticleUpdate)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_ParticleDraw(benchmark::State& state)
{
    const vexmoor::bench::RangeMode mode(state);
    if (!mode.ok()) return;
    BusyFire busy;
    BITMAP* frame = create_bitmap_ex(16, SCREEN_W, SCREEN_H);
    for (auto _ : state) {
        clear_bitmap(frame);
        busy.fire.draw(frame, ignore_rect);
        benchmark::ClobberMemory();
    }
    int lit = 0;
    for (int j = 0; j < busy.fire.half_height(); ++j)
        for (int k = 0; k < busy.fire.half_width(); ++k) lit += busy.fire.heat_row(j)[k] != 0;
    state.counters["lit_cells"] = lit;
    destroy_bitmap(frame);
}
BENCHMARK(BM_ParticleDraw)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The same heat added the way a program using only the library would do it, on the same frame as above:
// the fire's colours put into a sprite of the frame's size (cold pixels left at the mask colour) and the
// sprite added with the library's additive blender through draw_trans_sprite; or each lit pixel put in the
// library's translucent drawing mode through the same blender. The blender scales the added colour by
// 255/256 and the sprite holds it in 16 bits, so a few pixels come out one step darker than the game's
// exact sums: the cost is what is compared here.
// Puts each lit cell of the heat map onto target as two pixels of its fire colour, as the game's drawing
// covers it (every other row).
void put_fire_pixels(ParticleSystem& fire, BITMAP* target)
{
    for (int j = 0; j < fire.half_height(); ++j) {
        const std::uint8_t* heat = fire.heat_row(j);
        for (int k = 0; k < fire.half_width(); ++k) {
            if (!heat[k]) continue;
            const vexmoor::FireColour& f = fire.fire_colour(heat[k]);
            const int colour = makecol16(f.r, f.g, f.b);
            putpixel(target, 2 * k, 2 * j, colour);
            putpixel(target, 2 * k + 1, 2 * j, colour);
        }
    }
}

void fire_to_sprite(ParticleSystem& fire, BITMAP* sprite)
{
    clear_to_color(sprite, bitmap_mask_color(sprite));
    put_fire_pixels(fire, sprite);
}

void fire_by_library_pixels(ParticleSystem& fire, BITMAP* frame)
{
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    put_fire_pixels(fire, frame);
    solid_mode();
}

enum class LibraryFire { TRANS_SPRITE, TRANS_PIXELS };

void BM_ParticleDrawLibrary(benchmark::State& state, LibraryFire how)
{
    const vexmoor::bench::RangeMode mode(state);
    if (!mode.ok()) return;
    BusyFire busy;
    BITMAP* frame = create_bitmap_ex(16, SCREEN_W, SCREEN_H);
    BITMAP* sprite = create_bitmap_ex(16, SCREEN_W, SCREEN_H);
    set_add_blender(0, 0, 0, 255);
    for (auto _ : state) {
        clear_bitmap(frame);
        if (how == LibraryFire::TRANS_SPRITE) {
            fire_to_sprite(busy.fire, sprite);
            draw_trans_sprite(frame, sprite, 0, 0);
        } else {
            fire_by_library_pixels(busy.fire, frame);
        }
        benchmark::ClobberMemory();
    }
    destroy_bitmap(sprite);
    destroy_bitmap(frame);
}
BENCHMARK_CAPTURE(BM_ParticleDrawLibrary, trans_sprite, LibraryFire::TRANS_SPRITE)
    ->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParticleDrawLibrary, trans_pixels, LibraryFire::TRANS_PIXELS)
    ->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The clearing alone, to subtract from the drawing above.
void BM_ParticleDrawClearOnly(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BITMAP* frame = create_bitmap_ex(16, w, h);
    for (auto _ : state) {
        clear_bitmap(frame);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(frame);
}
BENCHMARK(BM_ParticleDrawClearOnly)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

std::vector<std::uint8_t> copy_map(ParticleSystem& fire)
{
    const int w = fire.half_width(), h = fire.half_height();
    std::vector<std::uint8_t> map(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j) std::memcpy(&map[static_cast<std::size_t>(j) * w], fire.heat_row(j), w);
    return map;
}

// One diffusion pass over the steady-state map, restored before every pass: the map's own pass against
// the same pass written one cell at a time.
void BM_DiffuseFast(benchmark::State& state)
{
    const vexmoor::bench::RangeMode mode(state);
    if (!mode.ok()) return;
    BusyFire busy;
    const std::vector<std::uint8_t> saved = copy_map(busy.fire);
    for (auto _ : state) {
        std::memcpy(busy.fire.heat_row(0), saved.data(), saved.size());  // the rows are contiguous
        busy.fire.diffuse_and_cool();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DiffuseFast)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_DiffuseCellByCell(benchmark::State& state)
{
    const vexmoor::bench::RangeMode mode(state);
    if (!mode.ok()) return;
    BusyFire busy;
    const std::vector<std::uint8_t> saved = copy_map(busy.fire);
    std::vector<std::uint8_t> map = saved;
    for (auto _ : state) {
        std::memcpy(map.data(), saved.data(), saved.size());
        vexmoor::diffuse_cell_by_cell(map, busy.fire.half_width(), busy.fire.half_height());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DiffuseCellByCell)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
