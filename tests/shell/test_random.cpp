// test_random.cpp -- the game's generator draws the documented sequence from state 1.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace vexmoor {
namespace {

TEST(Random, DrawsTheKnownSequenceFromStateOne)
{
    set_rand_state(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected) EXPECT_EQ(rand(), value);
}

TEST(Random, StaysWithinFifteenBitsAndFollowsTheStateFormula)
{
    set_rand_state(0xDEADBEEFu);
    for (int i = 0; i < 100000; i++) {
        const std::uint32_t next = rand_state() * 214013u + 2531011u;
        const int value = rand();
        ASSERT_EQ(rand_state(), next);
        ASSERT_EQ(value, static_cast<int>((next >> 16) & 0x7FFF));
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RAND_LIMIT);
    }
}

}  // namespace
}  // namespace vexmoor
