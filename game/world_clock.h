// world_clock.h -- the world's own clock: the second's points and effects steps each tick brings.
#pragma once

namespace vexmoor {

// The world's own clock, one tick on: the second's point and the effects steps the tick brings. Each tick
// stands for world_tick_ms(play_field_w()) milliseconds; the point comes with every 1000 of them, an
// effects step with every 40 (EFFECTS_TICKS_PER_SECOND), counted in GameState's clock fields.
struct WorldClockStep {
    int points;
    int steps;
};
WorldClockStep advance_world_clock();

}  // namespace vexmoor
