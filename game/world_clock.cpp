// world_clock.cpp -- the world's own clock: every world tick stands for the tick's period, and the
// milliseconds it adds up give the point of every second of play and the effects step of every 40 ms.
#include "game/game.h"
#include "game/world_clock.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int MS_PER_POINT = 1000;
constexpr int MS_PER_EFFECTS_STEP = 1000 / EFFECTS_TICKS_PER_SECOND;

}  // namespace

WorldClockStep advance_world_clock()
{
    const int period = world_tick_ms(play_field_w());
    game.clock_point_ms += period;
    game.clock_step_ms += period;
    WorldClockStep step{0, 0};
    for (; game.clock_point_ms >= MS_PER_POINT; game.clock_point_ms -= MS_PER_POINT) step.points++;
    for (; game.clock_step_ms >= MS_PER_EFFECTS_STEP; game.clock_step_ms -= MS_PER_EFFECTS_STEP) step.steps++;
    return step;
}

}  // namespace vexmoor
