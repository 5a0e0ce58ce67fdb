// test_frame_pace.cpp -- the frame-rate limit: frames due at even steps, late frames, and a wait that
// leaves the processor idle.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "shell/frame_pace.h"
#include "shell/shell.h"

namespace vexmoor {
namespace {

// A sequence of frames asked for at the times `asked` (period 10) is shown at the times `shown`.
TEST(FrameSteps, EvenStepsFromTheFirstFrameAndAFreshStartAfterAWholeFrameLate)
{
    struct Case {
        const char* what;
        std::vector<std::int64_t> asked, shown;
    };
    const Case cases[] = {
        {"frames asked early wait for their step", {100, 101, 102, 103}, {100, 110, 120, 130}},
        {"a frame that took 7 keeps the steps, not 10 after it", {100, 117, 127}, {100, 117, 127}},
        {"a frame a little late is shown at once, the next on its step", {100, 115, 116}, {100, 115, 120}},
        {"a whole period late: the missed step is made up at once", {100, 120, 120, 120}, {100, 120, 120, 130}},
        {"more than a period late starts afresh", {100, 125, 126}, {100, 125, 135}},
        {"a long stall does not hurry through the missed frames", {100, 5000, 5001, 5002}, {100, 5000, 5010, 5020}},
    };
    for (const Case& c : cases) {
        FrameSteps steps{10, 0};
        std::vector<std::int64_t> shown;
        for (std::int64_t now : c.asked) shown.push_back(next_frame_time(&steps, now));
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Twenty frames at 100 a second take their 0.19 s or more with the processor idle: a wait that spins would
// spend about as much processor time as it waits.
TEST(FramePacing, WaitsTheLimitOutWithTheProcessorIdle)
{
    constexpr int FRAMES = 20;
    set_frame_rate(100);
    const double wall_start = seconds(CLOCK_MONOTONIC);
    const double cpu_start = seconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < FRAMES; i++) pace_frame();
    const double wall = seconds(CLOCK_MONOTONIC) - wall_start;
    const double cpu = seconds(CLOCK_THREAD_CPUTIME_ID) - cpu_start;
    set_frame_rate(0);
    EXPECT_GE(wall, 0.19 - 0.001);
    EXPECT_LT(cpu, wall / 10) << "processor time " << cpu << " s of " << wall << " s";
}

TEST(FramePacing, WithoutALimitReturnsAtOnce)
{
    set_frame_rate(0);
    const double start = seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < 1000; i++) pace_frame();
    EXPECT_LT(seconds(CLOCK_MONOTONIC) - start, 0.5);
}

}  // namespace
}  // namespace vexmoor
