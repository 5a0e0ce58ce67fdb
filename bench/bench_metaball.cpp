// bench_metaball.cpp -- the metaball clusters' cost per frame: drawing eight clusters, and the field image
// computed by the plain formula against the exact faster ways that were tried (all give the same bytes).
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "bench/bench_support.h"
#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/metaball_blend.h"
#include "game/metaball_field.h"
#include "game/metaball_pool.h"
#include "present/present.h"
#include "shell/shell.h"

namespace {


// Ball layouts as the game produces them: offsets -16 .. 16.
std::vector<std::array<int, 6>> layouts()
{
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> offset(-16, 16);
    std::vector<std::array<int, 6>> all(64);
    for (auto& l : all)
        for (int& v : l) v = offset(generator);
    return all;
}

// Tried and measured: the plain formula with its divisions laid out row by row in arrays, so the compiler
// can run several divisions at once.
void field_row_divisions(BITMAP* field, const int bx[3], const int by[3])
{
    double sum[64], d2[64];
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) sum[i] = 0.0;
        for (int b = 0; b < 3; ++b) {
            const int dy = by[b] - j + 32;
            for (int i = 0; i < 64; ++i) {
                const int dx = bx[b] - i + 32;
                d2[i] = static_cast<double>(dy * dy + dx * dx);
            }
            for (int i = 0; i < 64; ++i) sum[i] += d2[i] == 0.0 ? std::numeric_limits<double>::infinity()
                                                                : static_cast<double>(100.0f) / d2[i];
        }
        for (int i = 0; i < 64; ++i)
            field->line[j][i] = sum[i] < 1.0 ? 0 : static_cast<std::uint8_t>(255 - static_cast<int>(255.0 / sum[i]));
    }
}

// Tried and measured: the table of terms over every pixel, without skipping the unreachable ones.
void field_table_everywhere(BITMAP* field, const int bx[3], const int by[3])
{
    static const std::vector<double> terms = [] {
        std::vector<double> t(2 * 48 * 48 + 1);
        for (int d2 = 0; d2 < static_cast<int>(t.size()); ++d2) t[d2] = vexmoor::field_term(d2);
        return t;
    }();
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) {
            double sum = 0.0;
            for (int b = 0; b < 3; ++b) {
                const int dy = by[b] - j + 32, dx = bx[b] - i + 32;
                sum += terms[dy * dy + dx * dx];
            }
            field->line[j][i] = sum < 1.0 ? 0 : static_cast<std::uint8_t>(255 - static_cast<int>(255.0 / sum));
        }
    }
}

template <void (*COMPUTE)(BITMAP*, const int*, const int*)> void BM_Field(benchmark::State& state)
{
    BITMAP* field = create_bitmap_ex(8, 64, 64);
    const auto all = layouts();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto& l = all[n++ % all.size()];
        const int bx[3] = {l[0], l[1], l[2]}, by[3] = {l[3], l[4], l[5]};
        COMPUTE(field, bx, by);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(field);
}
BENCHMARK(BM_Field<vexmoor::compute_field_plain>)->Name("BM_FieldPlain")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Field<field_row_divisions>)->Name("BM_FieldRowDivisions")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Field<field_table_everywhere>)->Name("BM_FieldTableEverywhere")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Field<vexmoor::compute_field_fast>)->Name("BM_FieldFast")->Unit(benchmark::kMicrosecond);

// A whole frame's clusters: eight moved clusters spread over a 640 x 480 frame, drawn by the game's own pass.
void BM_MetaballDraw(benchmark::State& state)
{
    vexmoor::bench::use_mode(640, 480);
    vexmoor::ParticleSystem fire(vexmoor::PARTICLE_COUNT);
    vexmoor::MetaballPool pool;
    vexmoor::set_rand_state(1);
    for (int step = 0; step < 40; ++step) pool.update(4 << 16);  // eight placed and moving
    BITMAP* frame = create_bitmap_ex(16, 640, 480);
    for (auto _ : state) {
        pool.draw(frame, vexmoor::mark_dirty);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(frame);
}
BENCHMARK(BM_MetaballDraw)->Unit(benchmark::kMicrosecond);

// The same clusters drawn the way the library alone would: each field written as the alpha channel of a
// 32-bit picture in the cluster's colour, which the alpha blender then draws onto the frame (the same pixels).
void BM_MetaballDrawLibrary(benchmark::State& state)
{
    vexmoor::bench::use_mode(640, 480);
    vexmoor::ParticleSystem fire(vexmoor::PARTICLE_COUNT);
    vexmoor::MetaballPool pool;
    vexmoor::set_rand_state(1);
    for (int step = 0; step < 40; ++step) pool.update(4 << 16);
    BITMAP* frame = create_bitmap_ex(16, 640, 480);
    BITMAP* work = create_bitmap_ex(32, vexmoor::FIELD_SIZE, vexmoor::FIELD_SIZE);
    for (auto _ : state) {
        for (int s = 0; s < vexmoor::METABALL_SLOTS; ++s) {
            vexmoor::Metaball& ball = pool.slot(s);
            if (ball.age == vexmoor::SLOT_FREE || ball.age == 0) continue;
            vexmoor::blend_cluster_by_library(frame, ball.field_bitmap, ball.tint, ball.cur_x - vexmoor::FIELD_SIZE / 2,
                                              fixtoi(ball.pos_y) - vexmoor::FIELD_SIZE / 2, work);
        }
        benchmark::ClobberMemory();
    }
    destroy_bitmap(work);
    destroy_bitmap(frame);
}
BENCHMARK(BM_MetaballDrawLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace
