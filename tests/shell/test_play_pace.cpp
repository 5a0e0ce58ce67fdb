// test_play_pace.cpp -- the world tick's period at a screen width.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace vexmoor {
namespace {

TEST(WorldTickPeriod, SixThousandFourHundredOverTheWidthAndNeverZero)
{
    struct Case {
        int width, milliseconds;
    };
    const Case cases[] = {{320, 20}, {640, 10}, {800, 8}, {1024, 6}, {6400, 1}, {6401, 1}, {20000, 1}, {0, 1}};
    for (const Case& c : cases) EXPECT_EQ(world_tick_ms(c.width), c.milliseconds) << c.width;
}

}  // namespace
}  // namespace vexmoor
