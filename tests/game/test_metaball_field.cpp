// test_metaball_field.cpp -- a cluster's field image: the fast computation gives the plain formula's bytes
// over many ball layouts, three centred balls make one round shape, and the threshold pixels.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/metaball_field.h"

namespace vexmoor::test {
namespace {

class Field : public testing::Test {
protected:
    void SetUp() override
    {
        plain = create_bitmap_ex(8, 64, 64);
        fast = create_bitmap_ex(8, 64, 64);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(fast, nullptr);
    }
    void TearDown() override
    {
        destroy_bitmap(plain);
        destroy_bitmap(fast);
    }
    // Both ways over one layout; the images start with different junk so every byte must be written.
    bool same_bytes(const int bx[3], const int by[3])
    {
        clear_to_color(plain, 0x55);
        clear_to_color(fast, 0xAA);
        compute_field_plain(plain, bx, by);
        compute_field_fast(fast, bx, by);
        for (int j = 0; j < 64; ++j)
            if (std::memcmp(plain->line[j], fast->line[j], 64) != 0) return false;
        return true;
    }
    BITMAP* plain = nullptr;
    BITMAP* fast = nullptr;
};

TEST_F(Field, TermsAreTheDoublesOfTheFormula)
{
    for (int d2 = 1; d2 <= 2 * 48 * 48; ++d2) {
        volatile float strength = 100.0f;  // divided at run time, not folded by the compiler
        ASSERT_EQ(field_term(d2), static_cast<double>(strength) / static_cast<double>(d2)) << d2;
    }
    EXPECT_TRUE(std::isinf(field_term(0)));
}

TEST_F(Field, FastWayGivesThePlainBytesOverRandomLayouts)
{
    std::mt19937 generator(31337);
    std::uniform_int_distribution<int> offset(-16, 16);
    for (int n = 0; n < 4000; ++n) {
        int bx[3], by[3];
        for (int b = 0; b < 3; ++b) bx[b] = offset(generator), by[b] = offset(generator);
        if (n % 4 == 1) bx[1] = bx[0], by[1] = by[0];  // balls on top of each other
        if (n % 4 == 2) bx[2] = -bx[0], by[2] = -by[0];
        ASSERT_TRUE(same_bytes(bx, by)) << n << ": " << bx[0] << "," << by[0] << " " << bx[1] << "," << by[1] << " "
                                        << bx[2] << "," << by[2];
    }
}

TEST_F(Field, FastWayGivesThePlainBytesAtTheEdgesAndBeyond)
{
    const int layouts[][6] = {{-16, -16, 16, 16, -16, 16},  {16, 16, 16, 16, 16, 16},    {-16, -16, -16, -16, -16, -16},
                              {0, 0, 0, 0, 0, 0},           {-40, 0, 40, 0, 0, 60},      {100, 100, -100, -100, 0, 0}};
    for (const int* l : layouts) {
        const int bx[3] = {l[0], l[2], l[4]}, by[3] = {l[1], l[3], l[5]};
        EXPECT_TRUE(same_bytes(bx, by)) << l[0] << "," << l[1];
    }
}

TEST_F(Field, ThreeCentredBallsMakeOneRoundShape)
{
    const int bx[3] = {0, 0, 0}, by[3] = {0, 0, 0};
    compute_field_fast(fast, bx, by);
    EXPECT_EQ(fast->line[32][32], 255);  // right on the balls: an infinite sum
    int wrong = 0;
    for (int j = 0; j < 64; ++j) {
        for (int i = 0; i < 64; ++i) {
            const int d2 = (i - 32) * (i - 32) + (j - 32) * (j - 32);
            wrong += (fast->line[j][i] > 0) != (d2 < 300);  // 300 / d2 >= 1 within a radius of about 17
        }
    }
    EXPECT_EQ(wrong, 0);
    int first = 0, last = 63;
    while (fast->line[32][first] == 0) ++first;
    while (fast->line[32][last] == 0) --last;
    EXPECT_EQ(first, 15);
    EXPECT_EQ(last, 49);
}

TEST_F(Field, AnExactSumOfOneGivesZeroAndValuesRiseTowardsTheBalls)
{
    // At pixel (42, 42): ball 0 at d2 = 200 gives 0.5, balls 1 and 2 at d2 = 400 give 0.25 each.
    const int bx[3] = {0, -10, -10}, by[3] = {0, 10, 10};
    compute_field_fast(fast, bx, by);
    EXPECT_EQ(fast->line[42][42], 0);
    EXPECT_GT(fast->line[41][41], 0);
    EXPECT_LT(fast->line[41][41], fast->line[37][37]);
    EXPECT_LT(fast->line[37][37], fast->line[33][33]);
    EXPECT_EQ(fast->line[32][32], 255);
}

}  // namespace
}  // namespace vexmoor::test
