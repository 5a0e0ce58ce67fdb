// test_timers.cpp -- the timer callbacks only count, and the one-second callback hands the frame count
// over to fps (the world's points keep the world's own clock).
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "shell/shell.h"

namespace vexmoor {
namespace {

TEST(TimerCallbacks, SecondTimerMovesFramesToFps)
{
    frame_count = 57;
    fps = 3;
    second_timer_proc();
    EXPECT_EQ(fps, 57);
    EXPECT_EQ(frame_count, 0);
    second_timer_proc();
    EXPECT_EQ(fps, 0);  // the second call found no frames
}

TEST(TimerCallbacks, CountersLoseNoTickWhenBothSidesChangeThem)
{
    // The callbacks add from the timer context while the main thread takes away; neither may lose a step.
    game_ticks = 0;
    anim_ticks = 0;
    constexpr int STEPS = 200000;
    std::thread timer([] {
        for (int i = 0; i < STEPS; i++) {
            game_timer_proc();
            anim_timer_proc();
        }
    });
    for (int i = 0; i < STEPS; i++) {
        game_ticks -= 1;
        anim_ticks.fetch_sub(1);
    }
    timer.join();
    EXPECT_EQ(game_ticks, 0);
    EXPECT_EQ(anim_ticks, 0);
}

}  // namespace
}  // namespace vexmoor
