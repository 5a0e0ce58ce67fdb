// test_particle_system.cpp -- the fire effect: emission and its draws of the generator, movement and death
// at the map's edges, scrolling, the in-place diffusion, and additive drawing with its dirty rectangles.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "effects/diffuse_cell_by_cell.h"
#include "effects/effects.h"
#include "effects/particle_system.h"
#include "shell/shell.h"
#include "tests/support/out_of_memory.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

// Exercises a fire of particles that heat a map of half the screen's width and height. Requests
// come in screen pixels and are halved; a tick moves the particles, lights the cells under them,
// scrolls the map down and diffuses it, and drawing adds the heat's colours to a bitmap and
// reports the rectangles touched. Tests either run a whole tick or call one stage on a map filled
// by hand. The random generator and the screen mode are shared state, so tests that depend on them
// set them first. SCROLL_4 is four pixels in 16.16 fixed point, or two map rows.
constexpr fixed SCROLL_4 = 4 << 16;

class Fire : public testing::Test {
protected:
    void SetUp() override { set_rand_state(1); }  // 640 x 480: a map of 320 x 240 cells
    // Adds up the alive flags themselves, which gives a count as long as a living particle holds
    // exactly 1.
    int living()
    {
        int n = 0;
        for (int i = 0; i < fire.particle_count(); ++i) n += fire.particle(i).alive;
        return n;
    }
    // Writes straight into the slot without going through emit, so no random number is drawn and
    // the position is in map cells, not screen pixels. The braces rely on the field order alive,
    // x, y, vx, vy.
    void make_alive(int index, float x, float y, float vx = 0.0f, float vy = 0.0f)
    {
        fire.particle(index) = Particle{1, x, y, vx, vy};
    }
    // Covers the outer ring too, so a result of 320 * 240 means there is no heat anywhere on the
    // map.
    int cold_cells()
    {
        int n = 0;
        for (int j = 0; j < fire.half_height(); ++j)
            for (int k = 0; k < fire.half_width(); ++k) n += fire.heat_row(j)[k] == 0;
        return n;
    }
    // GoogleTest makes a new fixture object for each test, so no heat or particle carries over.
    // The member is built before SetUp runs, hence the generator's state is set after
    // construction.
    ParticleSystem fire{PARTICLE_COUNT};
};

TEST_F(Fire, StartsColdAndEmptyWithTheMapAtHalfResolution)
{
    EXPECT_EQ(fire.half_width(), 320);
    EXPECT_EQ(fire.half_height(), 240);
    EXPECT_EQ(fire.particle_count(), PARTICLE_COUNT);
    EXPECT_EQ(living(), 0);
    EXPECT_EQ(cold_cells(), 320 * 240);
}

// Without memory for its particles and map the system says so instead of throwing, so that start-up can
// refuse to run with it.
TEST(FireCreation, ReportsArraysItCouldNotMake)
{
    {
        ParticleSystem fire(PARTICLE_COUNT);
        EXPECT_TRUE(fire.ready());
    }
    if (!test::ALLOCATOR_RETURNS_NULL) GTEST_SKIP() << "this allocator ends the process when memory runs out";
    // The memory is used up in the child process that EXPECT_EXIT starts, so the tests that follow
    // keep theirs. The exit code is turned round: 0 stands for a system that reports it is not
    // ready. std::_Exit leaves without running destructors or exit handlers, which could need
    // memory themselves.
    EXPECT_EXIT(
        {
            test::use_up_memory();
            ParticleSystem fire(PARTICLE_COUNT);
            std::_Exit(fire.ready() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Fire, RampGoesFromBlackOverRedAndYellowToWhite)
{
    struct Entry {
        int heat, r, g, b;
    };
    // The entries sit on both sides of each change of channel. Red climbs by 4 a step up to 252 at
    // heat 63 and is full at 64, then green climbs the same way, then blue: heat 100 is 36 steps
    // past 64, so green is 36 * 4 = 144. From 192 on the colour stays white.
    const Entry entries[] = {{0, 0, 0, 0},       {1, 4, 0, 0},         {63, 252, 0, 0},      {64, 255, 0, 0},
                             {100, 255, 144, 0}, {127, 255, 252, 0},   {128, 255, 255, 0},   {191, 255, 255, 252},
                             {192, 255, 255, 255}, {255, 255, 255, 255}};
    for (const Entry& e : entries) {
        const FireColour& c = fire.fire_colour(e.heat);
        EXPECT_EQ(c.r, e.r) << e.heat;
        EXPECT_EQ(c.g, e.g) << e.heat;
        EXPECT_EQ(c.b, e.b) << e.heat;
    }
}

// ---- Emission ----

TEST_F(Fire, EmptyRequestOrFullPoolChangesNothingAndDrawsNoRandom)
{
    fire.emit(100, 100, 0, 5, 0, 6.2831855f);
    // The free function works on the global pointer, which is put back to null before the
    // fixture's fire is destroyed, so that it never dangles.
    particle_system = &fire;
    emit_particles(100, 100, 0, 0, 0, 5);
    particle_system = nullptr;
    EXPECT_EQ(living(), 0);
    // With every slot alive and at x = 7, a request that overwrote a particle would show as an x
    // of 50, half of the 100 asked for.
    for (int i = 0; i < fire.particle_count(); ++i) make_alive(i, 7, 7);
    const std::uint32_t state = rand_state();
    fire.emit(100, 100, 64, 5, 0, 6.2831855f);
    fire.emit_moving(100, 100, 1, 1, 64, 5, 0, 6.2831855f);
    EXPECT_EQ(rand_state(), state);
    for (int i = 0; i < fire.particle_count(); ++i) ASSERT_EQ(fire.particle(i).x, 7.0f) << i;
}

TEST_F(Fire, ARequestFillsTheLowestFreeSlotsAndNeverTakesLivingOnes)
{
    struct Case {
        int requested, placed;
    };
    for (const Case c : {Case{64, 24}, Case{10, 10}}) {
        ParticleSystem pool(PARTICLE_COUNT);
        std::vector<int> free_slots;
        for (int i = 0; i < PARTICLE_COUNT; ++i) {
            // As 37 and 41 share no factor, this picks the multiples of 41: slots 0, 41, 82 and so
            // on to 943, the 24th. The free slots are thus scattered among living ones, and the
            // pool must hold at least 944 particles for the check below the loop to pass.
            if ((i * 37) % 41 == 0 && free_slots.size() < 24) {
                free_slots.push_back(i);
                continue;
            }
            pool.particle(i) = Particle{1, -1.0f, -1.0f, 0.0f, 0.0f};
        }
        ASSERT_EQ(free_slots.size(), 24u);
        set_rand_state(99);
        // A placed particle costs two draws and one that finds no slot costs none: 64 requested
        // with 24 free makes 48 draws, not 128.
        for (int n = 0; n < 2 * c.placed; ++n) vexmoor::rand();
        const std::uint32_t after_two_draws_each = rand_state();
        set_rand_state(99);
        pool.emit(200, 100, c.requested, 5, 0, 6.2831855f);
        EXPECT_EQ(rand_state(), after_two_draws_each) << c.requested;
        for (std::size_t f = 0; f < free_slots.size(); ++f) {
            const Particle& p = pool.particle(free_slots[f]);
            const bool placed = static_cast<int>(f) < c.placed;
            EXPECT_EQ(p.alive, placed ? 1 : 0) << free_slots[f];
            if (placed) {
                EXPECT_EQ(p.x, 100.0f) << free_slots[f];
            }
        }
        // Living particles were marked with x = -1, a value this emission at x = 200 cannot
        // produce. Any of them that was taken over would lower the count.
        int untouched = 0;
        for (int i = 0; i < PARTICLE_COUNT; ++i) untouched += pool.particle(i).x == -1.0f;
        EXPECT_EQ(untouched, PARTICLE_COUNT - 24) << c.requested;
    }
}

TEST_F(Fire, EachParticleDrawsItsAngleThenItsSpeed)
{
    struct Case {
        float x, y, vx, vy, speed, angle_min, angle_max;
    };
    const Case cases[] = {{100, 50, 0, 0, 10, 0, 6.2831855f}, {333, 47, 3, -2, 5, 0.5f, 2.0f}, {0, 0, 1, 1, 0, 0, 1}};
    for (const Case& c : cases) {
        ParticleSystem pool(4);
        set_rand_state(4242);
        // Takes the two numbers the emission will get, then rewinds the generator to the same
        // state. Two declarators in one statement are evaluated left to right, so r1 is the first
        // draw.
        const int r1 = vexmoor::rand(), r2 = vexmoor::rand();
        set_rand_state(4242);
        pool.emit_moving(c.x, c.y, c.vx, c.vy, 1, c.speed, c.angle_min, c.angle_max);
        const float recip = 1.0f / 32767.0f;
        // The comparisons below are exact, so this repeats the arithmetic with the same order and
        // types: float up to the angle and magnitude, double for the sine and cosine, and one
        // rounding back to float at the end. Speeds are halved like positions: at speed 10 the
        // magnitude reaches about 5 cells a tick for a draw of 32767.
        const float angle = c.angle_min + static_cast<float>(r1) * (c.angle_max - c.angle_min) * recip;
        const float magnitude = static_cast<float>(r2) * (c.speed * 0.5f) * recip;
        const Particle& p = pool.particle(0);
        EXPECT_EQ(p.x, c.x * 0.5f);
        EXPECT_EQ(p.y, c.y * 0.5f);
        EXPECT_EQ(p.vx, static_cast<float>(magnitude * std::cos(static_cast<double>(angle)) + c.vx * 0.5f));
        EXPECT_EQ(p.vy, static_cast<float>(magnitude * std::sin(static_cast<double>(angle)) + c.vy * 0.5f));
        EXPECT_EQ(pool.particle(1).alive, 0);
    }
}

TEST_F(Fire, SpeedZeroWithoutBaseVelocityOnlyDrifts)
{
    fire.emit(100, 0, 1, 0, 0, 6.2831855f);
    ASSERT_EQ(fire.particle(0).vx, 0.0f);
    ASSERT_EQ(fire.particle(0).vy, 0.0f);
    int ticks = 0;
    // The limit of 1000 ticks ends the loop should the particle never die; the count of 120 then
    // fails instead of the test hanging.
    while (fire.particle(0).alive && ticks < 1000) {
        fire.update(SCROLL_4);
        ++ticks;
        if (fire.particle(0).alive) {
            EXPECT_EQ(fire.particle(0).y, 2.0f * ticks);
        }
    }
    EXPECT_EQ(ticks, 120);  // 240 rows, 2 per tick: row 238 is the last it lives on
    EXPECT_EQ(fire.particle(0).x, 50.0f);
}

// ---- Movement and death ----

TEST_F(Fire, ParticlesDieOnlyOutsideTheMap)
{
    const float w = 320.0f, h = 240.0f;
    struct Case {
        float x, y;
        bool lives;
    };
    // The cases need the bounds tested on the floats before any conversion: -0.25 would truncate
    // to the valid column 0, and 1e30 does not fit an int, which makes its conversion undefined.
    // NaN compares false with both bounds, so the test has to ask whether a particle is inside;
    // asking whether it is outside would let NaN live on.
    const Case cases[] = {{-0.25f, 10, false}, {0, 10, true},          {w - 0.5f, 10, true}, {w, 10, false},
                          {10, -0.25f, false}, {10, h - 0.5f, true},    {10, h, false},       {w - 0.5f, h - 0.5f, true},
                          {NAN, 10, false},    {1e30f, 10, false},      {10, -1e30f, false}};
    for (const Case& c : cases) {
        ParticleSystem pool(1);
        pool.particle(0) = Particle{1, c.x, c.y, 0.0f, 0.0f};
        pool.move_particles(0.0f);
        EXPECT_EQ(pool.particle(0).alive, c.lives ? 1 : 0) << c.x << "," << c.y;
        if (c.lives) {
            EXPECT_EQ(pool.heat_row(static_cast<int>(c.y))[static_cast<int>(c.x)], 255);
        }
    }
}

// Column 319 belongs to the outer ring. That the whole map is cold shows that the ring is cleared
// before the diffusion reads it; otherwise the cell to its left would have taken up some of the
// 255.
TEST_F(Fire, ALastColumnParticleLightsACellTheSameTickClears)
{
    make_alive(0, 319.5f, 100.0f);
    fire.update(0);
    EXPECT_EQ(fire.particle(0).alive, 1);
    EXPECT_EQ(cold_cells(), 320 * 240);
}

TEST_F(Fire, MovementAddsVelocityAndDrift)
{
    make_alive(0, 10.0f, 20.0f, 1.5f, -0.25f);
    fire.update(SCROLL_4);
    EXPECT_EQ(fire.particle(0).x, 11.5f);
    EXPECT_EQ(fire.particle(0).y, 21.75f);
}

// ---- The map ----

TEST_F(Fire, ScrollMovesTheMapByHalfTheScrollRounded)
{
    struct Case {
        fixed scroll;
        int rows;
    };
    // Halves round up: a scroll of 5 gives 2.5 and moves 3 rows, while one just under 5 gives
    // 2.49999 and moves 2. The particle itself drifts by the unrounded half. For a scroll of 5 it
    // lights row 52 (52.5 truncated), the map moves that to 55, and the diffusion leaves row 54
    // the hottest, which is 51 + 3.
    const Case cases[] = {{SCROLL_4, 2}, {5 << 16, 3}, {7 << 16, 4}, {(4 << 16) + 0xFFFF, 2}, {0, 0}};
    for (const Case& c : cases) {
        ParticleSystem pool(1);
        pool.particle(0) = Particle{1, 100.0f, 50.0f, 0.0f, 0.0f};
        pool.update(c.scroll);  // lights (100, 50 + drift), scrolls it by the rows, diffuses
        // The diffusion leaves the cell above the lit one the hottest of its column.
        const int lit_row = 50 + static_cast<int>((c.scroll / 2) / 65536.0f) - 1;
        int hottest_row = -1, hottest = 0;
        for (int j = 0; j < pool.half_height(); ++j)
            if (pool.heat_row(j)[100] > hottest) hottest = pool.heat_row(j)[100], hottest_row = j;
        EXPECT_EQ(hottest_row, lit_row + c.rows) << c.scroll;
    }
}

TEST_F(Fire, ScrollingKeepsTheRowsAboveTheShift)
{
    // Values run from 1 to 200, so they fit a byte, are never cold, and differ between
    // neighbouring rows; a shift that is off by one row shows at once.
    for (int j = 0; j < fire.half_height(); ++j) std::memset(fire.heat_row(j), j % 200 + 1, fire.half_width());
    fire.scroll_heat(2);
    for (int j = 0; j < fire.half_height(); ++j) {
        const int expected = (j < 2 ? j : j - 2) % 200 + 1;
        ASSERT_EQ(fire.heat_row(j)[0], expected) << j;
        ASSERT_EQ(fire.heat_row(j)[319], expected) << j;
    }
    fire.scroll_heat(240);  // more than the map: nothing moves
    EXPECT_EQ(fire.heat_row(239)[5], 237 % 200 + 1);
}

TEST_F(Fire, DiffusingOneHotCellSpreadsDownAndRight)
{
    fire.heat_row(100)[100] = 255;
    // The numbers agree with a quarter of the sum of the four neighbours, less 2, worked out row
    // by row from the left in the same map. The cells above and left see the 255 and get 63 - 2 =
    // 61; the hot cell then reads those new values, (61 + 61) / 4 = 30, less 2 is 28. Cell (99,
    // 99) stays cold because it is visited before either of its heated neighbours.
    fire.diffuse_and_cool();
    EXPECT_EQ(fire.heat_row(99)[100], 61);   // above
    EXPECT_EQ(fire.heat_row(100)[99], 61);   // left
    EXPECT_EQ(fire.heat_row(100)[100], 28);  // itself
    EXPECT_EQ(fire.heat_row(100)[101], 8);   // right
    EXPECT_EQ(fire.heat_row(101)[100], 8);   // below
    EXPECT_EQ(fire.heat_row(99)[99], 0);
    EXPECT_GT(fire.heat_row(101)[101], 0);   // spread further by the in-place order
    EXPECT_EQ(fire.heat_row(98)[100], 0);
}

// Fills the fire's map with random heat (about one cell in density^2 lit), runs the map's own pass on it
// and the cell-by-cell pass on a copy, and compares the two maps; a failure names the first cell that
// differs.
testing::AssertionResult diffuses_as_cell_by_cell(ParticleSystem& fire, std::mt19937& generator, unsigned density)
{
    const int w = fire.half_width(), h = fire.half_height();
    std::vector<std::uint8_t> map(static_cast<std::size_t>(w) * h);
    for (std::uint8_t& c : map) c = (generator() % (density * density) == 0) ? generator() % 256 : 0;
    // Goes row by row through heat_row, so nothing here assumes that the fire's rows lie next to
    // each other in memory.
    for (int j = 0; j < h; ++j) std::memcpy(fire.heat_row(j), &map[static_cast<std::size_t>(j) * w], w);
    diffuse_cell_by_cell(map, w, h);
    fire.diffuse_and_cool();
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* pass = fire.heat_row(j);
        const std::uint8_t* cell_by_cell = &map[static_cast<std::size_t>(j) * w];
        for (int k = 0; k < w; ++k)
            if (pass[k] != cell_by_cell[k])
                return testing::AssertionFailure() << w << " x " << h << " cells, cell (" << k << ", " << j << "): "
                                                   << int(pass[k]) << " from the map's pass, " << int(cell_by_cell[k])
                                                   << " cell by cell";
    }
    return testing::AssertionSuccess();
}

TEST_F(Fire, DiffusionMatchesTheCellByCellPassOnRandomMaps)
{
    std::mt19937 generator(7);
    for (int round = 0; round < 40; ++round)  // from nearly full to sparse maps
        ASSERT_TRUE(diffuses_as_cell_by_cell(fire, generator, 1 + round % 8)) << "round " << round;
}

// The pass goes two rows at a time with one row left over when the number of inner rows is odd, and
// passes over cold runs of eight cells: maps of odd and even sizes, down to a few cells, and with cold
// runs that end at every column, give the same bytes as the cell-by-cell pass.
TEST(FireShapes, DiffusionMatchesTheCellByCellPassOnMapsOfOtherSizes)
{
    struct Size {
        int w, h;  // screen pixels; the map is half of each
    };
    // The halves include odd heights, such as 175 and 5, and end with maps that barely have an
    // inside: 4 x 3 has one inner row, 3 x 4 one inner column, and 2 x 4 none.
    const Size sizes[] = {{642, 350}, {1922, 1082}, {40, 12}, {38, 10}, {12, 8}, {8, 6}, {6, 8}, {4, 8}};
    std::mt19937 generator(13);
    for (const Size& size : sizes) {
        // The mode has to be set before the system is made, since the constructor is given no size
        // and the map follows the screen.
        ASSERT_TRUE(set_test_mode(size.w, size.h)) << size.w << " x " << size.h << ": " << allegro_error;
        ParticleSystem fire(PARTICLE_COUNT);
        for (int round = 0; round < 24; ++round)
            ASSERT_TRUE(diffuses_as_cell_by_cell(fire, generator, 1 + round % 12)) << "round " << round;
    }
    restore_default_mode();
}

TEST_F(Fire, UpdateLeavesTheOuterRingCold)
{
    std::mt19937 generator(11);
    for (int j = 0; j < fire.half_height(); ++j)
        for (int k = 0; k < fire.half_width(); ++k) fire.heat_row(j)[k] = generator() % 256;
    fire.update(SCROLL_4);
    const int w = fire.half_width(), h = fire.half_height();
    for (int k = 0; k < w; ++k) ASSERT_EQ(fire.heat_row(0)[k] | fire.heat_row(h - 1)[k], 0) << k;
    for (int j = 0; j < h; ++j) ASSERT_EQ(fire.heat_row(j)[0] | fire.heat_row(j)[w - 1], 0) << j;
}

// ---- Drawing ----

std::vector<std::vector<int>> recorded;  // rectangles seen by the recorder below, as {x, y, w, h}
// A plain function has nowhere of its own to keep what it sees, so it appends to the vector above.
// That outlives a test, and tests that read it clear it before they draw.
void record(int x, int y, int w, int h) { recorded.push_back({x, y, w, h}); }

TEST_F(Fire, OtherDepthsThanFifteenAndSixteenAreLeftAlone)
{
    fire.heat_row(10)[10] = 255;
    for (int depth : {8, 24, 32}) {
        BITMAP* bitmap = create_bitmap_ex(depth, 640, 480);
        ASSERT_NE(bitmap, nullptr);
        clear_to_color(bitmap, depth == 8 ? 7 : makecol_depth(depth, 10, 20, 30));
        BITMAP* copy = create_bitmap_ex(depth, 640, 480);
        blit(bitmap, copy, 0, 0, 0, 0, 640, 480);
        recorded.clear();
        fire.draw(bitmap, record);
        EXPECT_TRUE(recorded.empty()) << depth;
        int changed = 0;
        // Compares whole rows of raw bytes: (depth + 7) / 8 gives 1, 3 and 4 bytes a pixel for the
        // three depths.
        for (int y = 0; y < 480; ++y)
            changed += std::memcmp(bitmap->line[y], copy->line[y], 640 * ((depth + 7) / 8)) != 0;
        EXPECT_EQ(changed, 0) << depth;
        destroy_bitmap(copy);
        destroy_bitmap(bitmap);
    }
}

TEST_F(Fire, HeatIsAddedWithSaturationOntoEvenRowsOnly)
{
    const int heats[] = {1, 40, 63, 64, 100, 128, 150, 191, 200, 255};
    static const int bases[][3] = {{0, 0, 0}, {255, 255, 255}, {8, 100, 200}, {250, 3, 77}, {128, 128, 128}};
    auto base_of = [](int depth, int b, bool other) {
        const int* c = bases[other ? (b + 2) % 5 : b];
        return makecol_depth(depth, c[0], c[1], c[2]);
    };
    for (int depth : {16, 15}) {
        BITMAP* bitmap = create_bitmap_ex(depth, 640, 480);
        for (int h = 0; h < 10; ++h) {
            for (int b = 0; b < 5; ++b) {
                // Gives each pair of heat and base colour a cell of its own, with cold cells on
                // all sides, so one cell's drawing cannot hide an error in another's.
                const int k = 10 * h + b, j = 5 + 2 * b;
                fire.heat_row(j)[k] = static_cast<std::uint8_t>(heats[h]);
                // The right pixel of every second cell differs from the left one.
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) putpixel(bitmap, 2 * k + dx, 2 * j + dy, base_of(depth, b, dx && h % 2));
            }
        }
        fire.draw(bitmap, record);
        for (int h = 0; h < 10; ++h) {
            for (int b = 0; b < 5; ++b) {
                const int k = 10 * h + b, j = 5 + 2 * b;
                const FireColour& f = fire.fire_colour(heats[h]);
                for (int dx = 0; dx < 2; ++dx) {
                    const int base = base_of(depth, b, dx && h % 2);
                    // The base is read back through the bitmap's depth, so the sum starts from the
                    // rounded colour the pixel really holds. Each channel stops at 255 by itself,
                    // before the result is packed again.
                    const int r = std::min(255, getr_depth(depth, base) + f.r);
                    const int g = std::min(255, getg_depth(depth, base) + f.g);
                    const int bl = std::min(255, getb_depth(depth, base) + f.b);
                    EXPECT_EQ(getpixel(bitmap, 2 * k + dx, 2 * j), makecol_depth(depth, r, g, bl))
                        << depth << " heat " << heats[h] << " base " << b << " pixel " << dx;
                    EXPECT_EQ(getpixel(bitmap, 2 * k + dx, 2 * j + 1), base) << depth;  // the odd row is untouched
                }
            }
        }
        for (int j = 0; j < fire.half_height(); ++j) std::memset(fire.heat_row(j), 0, fire.half_width());
        destroy_bitmap(bitmap);
    }
}

TEST_F(Fire, FullWhiteStaysWhiteInFifteenBits)
{
    BITMAP* bitmap = create_bitmap_ex(15, 640, 480);
    const int white = makecol15(255, 255, 255);
    clear_to_color(bitmap, white);
    // Puts each heat from 0 to 255 in a column of its own. Adding to white must saturate in all
    // three channels; a sum that wrapped or carried into the next channel would change the pixel.
    for (int k = 0; k < 256; ++k) fire.heat_row(k % 240)[k] = static_cast<std::uint8_t>(k);
    fire.draw(bitmap, record);
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) changed += getpixel(bitmap, x, y) != white;
    EXPECT_EQ(changed, 0);
    destroy_bitmap(bitmap);
}

TEST_F(Fire, EachRunOfLitBlocksOfARowRecordsOneRectangle)
{
    struct Case {
        std::string name;
        std::vector<int> lit_cells;
        std::vector<std::pair<int, int>> runs;  // x and width of each recorded rectangle
    };
    // A block is 32 cells, or 64 pixels. Cells 64 and 100 lie in blocks 2 and 3, which touch and
    // merge into one rectangle at x = 128 with width 128, while the cold block 1 keeps them apart
    // from block 0. Map row 7 is drawn on screen row 14 alone, hence the height of 1.
    const Case cases[] = {{"one_cell", {5}, {{0, 64}}},
                          {"same_block", {3, 20}, {{0, 64}}},
                          {"either_side_of_a_block_edge", {31, 32}, {{0, 128}}},
                          {"whole_row", {}, {{0, 640}}},
                          {"two_runs_with_a_cold_block_between", {5, 64, 100}, {{0, 64}, {128, 128}}},
                          {"last_cells", {300, 319}, {{576, 64}}}};
    BITMAP* bitmap = create_bitmap_ex(16, 640, 480);
    for (const Case& c : cases) {
        std::vector<int> cells = c.lit_cells;
        if (c.name == "whole_row")
            for (int k = 0; k < 320; ++k) cells.push_back(k);
        for (int j = 0; j < fire.half_height(); ++j) std::memset(fire.heat_row(j), 0, fire.half_width());
        for (int k : cells) fire.heat_row(7)[k] = 90;
        recorded.clear();
        fire.draw(bitmap, record);
        ASSERT_EQ(recorded.size(), c.runs.size()) << c.name;
        for (std::size_t i = 0; i < c.runs.size(); ++i)
            EXPECT_EQ(recorded[i], (std::vector<int>{c.runs[i].first, 14, c.runs[i].second, 1})) << c.name;
    }
    destroy_bitmap(bitmap);
}

// A bitmap narrower than the map by an odd number of cells: the cells past the last whole eight that fit
// are drawn one by one, those that do not fit are not, and the cells of every kind of eight (cold, all
// lit, some lit) land where they belong.
TEST_F(Fire, ABitmapNarrowerThanTheMapGetsTheCellsThatFitAndNoMore)
{
    BITMAP* bitmap = create_bitmap_ex(16, 630, 480);  // 315 cells of the map's 320
    clear_bitmap(bitmap);
    const std::vector<int> lit = {0, 8, 9, 10, 11, 12, 13, 14, 15, 17, 23, 300, 312, 314};
    for (int k : lit) fire.heat_row(3)[k] = 200;
    fire.heat_row(3)[315] = 200;  // beyond the bitmap
    recorded.clear();
    fire.draw(bitmap, record);
    const int colour = getpixel(bitmap, 0, 6);
    EXPECT_NE(colour, 0);
    for (int k = 0; k < 315; ++k) {
        const bool on = std::find(lit.begin(), lit.end(), k) != lit.end();
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(getpixel(bitmap, 2 * k + dx, 6), on ? colour : 0) << "cell " << k;
    }
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], (std::vector<int>{0, 6, 64, 1}));
    // Rectangles keep the full block width: this one reaches to 640 although the bitmap ends at
    // 630.
    EXPECT_EQ(recorded[1], (std::vector<int>{576, 6, 64, 1}));
    destroy_bitmap(bitmap);
}

}  // namespace
}  // namespace vexmoor::test
