// test_metaball_pool.cpp -- the falling clusters: placement and its draws of the generator, one placement
// per step, motion, drawing through the blenders, hits and destroy_all with their bursts of fire.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/game.h"
#include "game/metaball_field.h"
#include "game/metaball_pool.h"
#include "present/present.h"
#include "shell/shell.h"
#include "tests/support/out_of_memory.h"

namespace vexmoor::test {
namespace {

constexpr fixed SCROLL_4 = 4 << 16;

class Metaballs : public testing::Test {
protected:
    void SetUp() override
    {
        fire = std::make_unique<ParticleSystem>(PARTICLE_COUNT);
        pool = std::make_unique<MetaballPool>();
        particle_system = fire.get();
        metaball_pool = pool.get();
        set_rand_state(1);
    }
    void TearDown() override
    {
        particle_system = nullptr;
        metaball_pool = nullptr;
    }
    int occupied()
    {
        int n = 0;
        for (int s = 0; s < METABALL_SLOTS; ++s) n += pool->slot(s).age != SLOT_FREE;
        return n;
    }
    int particles_alive()
    {
        int n = 0;
        for (int i = 0; i < fire->particle_count(); ++i) n += fire->particle(i).alive;
        return n;
    }
    // A moved cluster at (x, y) pixels with all three balls in the middle of its image, field computed.
    Metaball& cluster(int s, int x, int y)
    {
        Metaball& m = pool->slot(s);
        m.age = 5;
        m.base_x = m.cur_x = x;
        m.pos_y = y << 16;
        m.vel_y = 0;
        m.sway = 0;
        for (int b = 0; b < BALLS_PER_CLUSTER; ++b) m.ball_fx[b] = m.ball_fy[b] = 0, m.ball_x[b] = m.ball_y[b] = 0;
        m.tint = 0x0000FF;  // red
        MetaballPool::compute_field(m);
        return m;
    }
    std::unique_ptr<ParticleSystem> fire;
    std::unique_ptr<MetaballPool> pool;
};

TEST_F(Metaballs, StartsWithEightFreeSlotsAndColdImages)
{
    for (int s = 0; s < METABALL_SLOTS; ++s) {
        ASSERT_EQ(pool->slot(s).age, SLOT_FREE);
        BITMAP* field = pool->slot(s).field_bitmap;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(bitmap_color_depth(field), 8);
        int lit = 0;
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) lit += getpixel(field, i, j) != 0;
        EXPECT_EQ(lit, 0) << s;
    }
}

// A pool that could not make its images says so, so that start-up can refuse to run with it; one that
// could says it is ready.
TEST(MetaballPoolCreation, ReportsImagesItCouldNotMake)
{
    {
        MetaballPool pool;
        EXPECT_TRUE(pool.ready());
    }
    if (!test::ALLOCATOR_RETURNS_NULL) GTEST_SKIP() << "this allocator ends the process when memory runs out";
    EXPECT_EXIT(
        {
            test::use_up_memory();
            MetaballPool pool;
            std::_Exit(pool.ready() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Metaballs, PlacementDrawsTheGeneratorInItsOrder)
{
    set_rand_state(2024);
    int r[10];
    for (int& v : r) v = vexmoor::rand();
    const std::uint32_t after = rand_state();
    set_rand_state(2024);
    pool->update(SCROLL_4);
    EXPECT_EQ(rand_state(), after);
    const Metaball& m = pool->slot(0);
    EXPECT_EQ(m.age, 0);
    EXPECT_EQ(m.base_x, r[0] % SCREEN_W);
    EXPECT_EQ(m.pos_y, -32 * 65536);
    EXPECT_EQ(m.vel_y, (r[1] & 0x3FFFF) - 0x1FFFF);
    EXPECT_EQ(m.sway, r[2] % 7);
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(m.ball_fx[b], r[3 + 2 * b] % 7) << b;
        EXPECT_EQ(m.ball_fy[b], r[4 + 2 * b] % 7) << b;
    }
    const int colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    const int* c = colours[r[9] % 6];
    EXPECT_EQ(m.tint, static_cast<std::uint32_t>(c[0] | c[1] << 8 | c[2] << 16));
    EXPECT_EQ(pool->slot(1).age, SLOT_FREE);
}

TEST_F(Metaballs, OnePlacementPerStepUntilEightAndAgainAfterOneIsGone)
{
    for (int step = 1; step <= 10; ++step) {
        pool->update(SCROLL_4);
        EXPECT_EQ(occupied(), step < 8 ? step : 8) << step;
    }
    const std::uint32_t state = rand_state();
    pool->update(SCROLL_4);
    EXPECT_EQ(rand_state(), state);  // a full pool draws nothing
    for (int s = 0; s < METABALL_SLOTS; ++s) EXPECT_GE(pool->slot(s).age, 1) << s;
    pool->slot(3).age = SLOT_FREE;
    pool->slot(6).age = SLOT_FREE;
    pool->update(SCROLL_4);
    EXPECT_EQ(pool->slot(3).age, 0);  // the lowest free slot, and only one
    EXPECT_EQ(pool->slot(6).age, SLOT_FREE);
}

TEST_F(Metaballs, AFreshClusterIsInvisibleAndCannotBeHit)
{
    pool->update(SCROLL_4);
    Metaball& m = pool->slot(0);
    ASSERT_EQ(m.age, 0);
    m.cur_x = 320, m.pos_y = 240 << 16;  // even where it would be seen
    clear_to_color(m.field_bitmap, 255);
    BITMAP* frame = create_bitmap_ex(16, 640, 480);
    clear_bitmap(frame);
    pool->draw(frame, mark_dirty);
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) lit += getpixel(frame, x, y) != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_FALSE(pool->hit(320, 240));
    EXPECT_EQ(pool->destroy_all(), 0);
    EXPECT_EQ(m.age, 0);
    EXPECT_EQ(particles_alive(), 0);
    destroy_bitmap(frame);
}

TEST_F(Metaballs, MovingFallsSwaysAndTurnsTheBalls)
{
    struct Case {
        int sway, fx, fy, age;
        int x_offset, ball_x, ball_y;
    };
    const Case cases[] = {{0, 0, 0, 0, 0, 0, 0},          // still: straight down the base column
                          {2, 2, 1, 0, 80, 16, 0},        // a cosine starts SCREEN_W / 8 to the right
                          // The 32-bit step factors leave sin(pi / 2) just below 1 and cos(pi) just above -1.
                          {1, 1, 2, 45, 79, 15, 0},
                          {4, 6, 5, 30, 0, -15, 0},
                          {6, 3, 4, 10, 39, 8, 13}};
    for (const Case& c : cases) {
        Metaball& m = pool->slot(0);
        m.age = c.age;
        m.base_x = 300;
        m.pos_y = 100 << 16;
        m.vel_y = -98304;
        m.sway = c.sway;
        for (int b = 0; b < 3; ++b) m.ball_fx[b] = c.fx, m.ball_fy[b] = c.fy;
        for (int s = 1; s < METABALL_SLOTS; ++s) pool->slot(s).age = 1;  // keeps the pool from placing
        pool->update(SCROLL_4);
        EXPECT_EQ(m.pos_y, (100 << 16) + SCROLL_4 - 98304) << c.sway;
        EXPECT_EQ(m.age, c.age + 1);
        EXPECT_EQ(m.cur_x - 300, static_cast<int>(WAVES[c.sway](c.age) * 80)) << c.sway;
        EXPECT_EQ(m.cur_x - 300, c.x_offset) << c.sway;
        EXPECT_EQ(m.ball_x[2], c.ball_x) << c.sway;
        EXPECT_EQ(m.ball_y[2], c.ball_y) << c.sway;
    }
}

TEST_F(Metaballs, WavesUseFloatStepFactorsAndDoubleProducts)
{
    const float factors[3] = {1.0f / 90.0f, 1.0f / 60.0f, 1.0f / 30.0f};
    for (int k : {0, 1, 7, 45, 89, 1000, -3}) {
        EXPECT_EQ(WAVES[0](k), 0.0);
        for (int f = 0; f < 3; ++f) {
            const double angle = static_cast<double>(k) * static_cast<double>(factors[f]) * 3.14159265358979323846;
            EXPECT_EQ(WAVES[1 + 2 * f](k), std::sin(angle)) << k;
            EXPECT_EQ(WAVES[2 + 2 * f](k), std::cos(angle)) << k;
        }
    }
}

TEST_F(Metaballs, AClusterBelowTheScreenIsFreed)
{
    for (int s = 1; s < METABALL_SLOTS; ++s) pool->slot(s).age = 1;
    Metaball& m = cluster(0, 100, 0);
    m.pos_y = ((480 + 32) << 16) - SCROLL_4 - 0x8000;  // fixtoi after the step: 512
    pool->update(SCROLL_4);
    EXPECT_EQ(m.age, 0);  // freed, then placed again as the lowest free slot
    EXPECT_EQ(m.pos_y, -32 * 65536);
}

TEST_F(Metaballs, DrawingBlendsTheTintByTheField)
{
    cluster(0, 200, 100);
    BITMAP* frame = create_bitmap_ex(16, 640, 480);
    clear_bitmap(frame);
    pool->draw(frame, mark_dirty);
    EXPECT_EQ(getpixel(frame, 200, 100), makecol16(255, 0, 0));  // opaque at the balls
    const int rim = getpixel(frame, 200 + 16, 100);            // d2 = 256: faint
    EXPECT_GT(getr16(rim), 0);
    EXPECT_LT(getr16(rim), 255);
    EXPECT_EQ(getg16(rim), 0);
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 168 || x >= 232 || y < 68 || y >= 132) outside += getpixel(frame, x, y) != 0;
    EXPECT_EQ(outside, 0);
    destroy_bitmap(frame);
}

// The tint is part of the world's hash, so it must not follow the library's 32-bit pixel format, which a
// display may set (and a start without one leaves at its defaults); only drawing packs it.
TEST_F(Metaballs, TheTintIsTheSameWhateverThePixelFormat)
{
    using Format = std::array<int, 3>;  // the red, green and blue shifts of a 32-bit pixel
    const Format saved = {_rgb_r_shift_32, _rgb_g_shift_32, _rgb_b_shift_32};
    const Format formats[] = {saved, {16, 8, 0}, {8, 16, 0}};  // the alpha stays in the top byte
    for (const Format& format : formats) {
        _rgb_r_shift_32 = format[0], _rgb_g_shift_32 = format[1], _rgb_b_shift_32 = format[2];
        pool->reset();
        set_rand_state(2024);
        pool->update(SCROLL_4);
        const std::uint32_t tint = pool->slot(0).tint;
        set_rand_state(2024);
        int r[10];
        for (int& v : r) v = vexmoor::rand();
        const std::uint32_t colours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};
        EXPECT_EQ(tint, colours[r[9] % 6]) << "red shifted by " << format[0];

        cluster(0, 200, 100);  // red, drawn in the format of the moment
        BITMAP* frame = create_bitmap_ex(16, 640, 480);
        clear_bitmap(frame);
        pool->draw(frame, mark_dirty);
        EXPECT_EQ(getpixel(frame, 200, 100), makecol16(255, 0, 0)) << "red shifted by " << format[0];
        destroy_bitmap(frame);
    }
    _rgb_r_shift_32 = saved[0], _rgb_g_shift_32 = saved[1], _rgb_b_shift_32 = saved[2];
}

TEST_F(Metaballs, HitDestroysOnlyWhereTheFieldIsLit)
{
    struct Case {
        int value;
        int dx, dy;  // from the cluster's centre
        bool hit;
    };
    const Case cases[] = {{0, 0, 0, false}, {1, 0, 0, true}, {255, 0, 0, true}, {0, 31, 31, false}, {9, -32, -32, true},
                          {9, 32, 0, false}};
    for (const Case& c : cases) {
        Metaball& m = cluster(0, 300, 200);
        clear_bitmap(m.field_bitmap);
        putpixel(m.field_bitmap, 32 + (c.dx < 32 ? c.dx : 0), 32 + c.dy, c.value);
        const int before = particles_alive();
        EXPECT_EQ(metaball_hit(300 + c.dx, 200 + c.dy), c.hit ? -1 : 0) << c.value << " " << c.dx;
        EXPECT_EQ(m.age == SLOT_FREE, c.hit);
        EXPECT_EQ(particles_alive() - before, c.hit ? 64 : 0);
        m.age = SLOT_FREE;
    }
}

TEST_F(Metaballs, OneHitDestroysEveryClusterAtThePoint)
{
    cluster(2, 300, 200);
    cluster(5, 310, 205);
    cluster(6, 500, 200);
    EXPECT_TRUE(pool->hit(305, 202));
    EXPECT_EQ(pool->slot(2).age, SLOT_FREE);
    EXPECT_EQ(pool->slot(5).age, SLOT_FREE);
    EXPECT_NE(pool->slot(6).age, SLOT_FREE);
    EXPECT_EQ(particles_alive(), 128);  // a burst for each
}

TEST_F(Metaballs, TheBurstStartsAtTheClusterWithTheExactFraction)
{
    Metaball& m = cluster(0, 300, 200);
    m.pos_y = (200 << 16) + 0x4000;  // 200.25 pixels
    EXPECT_EQ(pool->destroy_all(), 1);
    EXPECT_EQ(fire->particle(0).x, 150.0f);
    EXPECT_EQ(fire->particle(0).y, 100.125f);
}

TEST_F(Metaballs, DestroyAllTakesEveryMovedCluster)
{
    const std::uint32_t state = rand_state();
    EXPECT_EQ(metaball_destroy_all(), 0);
    EXPECT_EQ(rand_state(), state);  // an empty pool emits nothing
    EXPECT_EQ(particles_alive(), 0);
    cluster(1, 100, 100);
    cluster(4, 400, 300);
    pool->slot(6).age = 0;
    EXPECT_EQ(metaball_destroy_all(), 2);
    EXPECT_EQ(occupied(), 1);
    EXPECT_EQ(pool->slot(6).age, 0);
    EXPECT_EQ(particles_alive(), 128);
}

// Hits are tested against the field images, so each must follow its balls at every step, drawn or not:
// otherwise what a shot meets would depend on the frame rate.
TEST_F(Metaballs, EveryStepLeavesEachFieldImageMatchingItsBalls)
{
    BITMAP* expected = create_bitmap_ex(8, FIELD_SIZE, FIELD_SIZE);
    ASSERT_NE(expected, nullptr);
    int compared = 0;
    for (int step = 0; step < 60; ++step) {
        pool->update(SCROLL_4);
        for (int s = 0; s < METABALL_SLOTS; ++s) {
            Metaball& m = pool->slot(s);
            if (m.age == SLOT_FREE || m.age == 0) continue;
            compute_field_fast(expected, m.ball_x, m.ball_y);
            int differing = 0;
            for (int y = 0; y < FIELD_SIZE; ++y)
                for (int x = 0; x < FIELD_SIZE; ++x) differing += getpixel(expected, x, y) != getpixel(m.field_bitmap, x, y);
            EXPECT_EQ(differing, 0) << "slot " << s << " step " << step;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
    destroy_bitmap(expected);
}

TEST_F(Metaballs, ResetFreesEverySlotAndColdsTheImages)
{
    for (int step = 0; step < 12; ++step) pool->update(SCROLL_4);
    ASSERT_EQ(occupied(), METABALL_SLOTS);
    pool->reset();
    EXPECT_EQ(occupied(), 0);
    int lit = 0;
    for (int s = 0; s < METABALL_SLOTS; ++s)
        for (int y = 0; y < FIELD_SIZE; ++y)
            for (int x = 0; x < FIELD_SIZE; ++x) lit += getpixel(pool->slot(s).field_bitmap, x, y) != 0;
    EXPECT_EQ(lit, 0);
    EXPECT_FALSE(pool->hit(320, 240));
}

}  // namespace
}  // namespace vexmoor::test
