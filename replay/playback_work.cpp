// playback_work.cpp -- what a playback of a recording may cost: a format 1 or 2 recording's effects steps
// weighed against its play time before anything runs, so that a crafted file cannot keep the quick check
// busy for hours (a format 3 world runs its own clock's steps).
#include <cinttypes>
#include <cstdio>

#include "replay/playback_work.h"
#include "replay/replay.h"
#include "replay/replay_format.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

// A playback of format 1 or 2 may run this many times the effects steps its play time had on the effects
// clock. The game recorded the clock's own pace (25 a second) unless the machine fell behind the world's
// ticks.
constexpr std::uint64_t EFFECTS_PACE_SLACK = 4;

std::uint64_t recorded_steps(const Recording& recording)
{
    std::uint64_t steps = 0;
    std::size_t pos = 0;
    TickRecord tick;
    for (std::uint32_t t = 0; t < recording.header.ticks; t++) {
        if (!read_tick(recording.records.data(), recording.records.size(), &pos, &tick)) break;  // the reader checked them
        steps += static_cast<std::uint64_t>(tick.steps);
    }
    return steps;
}

std::uint64_t play_time_ms(const ReplayHeader& header)
{
    return static_cast<std::uint64_t>(header.ticks) * static_cast<std::uint64_t>(world_tick_ms(header.screen_w));
}

std::uint64_t allowed_effects_steps(const ReplayHeader& header)
{
    return play_time_ms(header) * EFFECTS_TICKS_PER_SECOND * EFFECTS_PACE_SLACK / 1000 + MAX_EFFECTS_STEPS_PER_TICK;
}

}  // namespace

bool check_playback_work(const Recording& recording, std::string* why)
{
    // A world on its own clock runs its effects steps from its ticks and width: its work is known from them.
    if (!timer_clocked(recording.header)) return true;
    const std::uint64_t steps = recorded_steps(recording);
    const std::uint64_t allowed = allowed_effects_steps(recording.header);
    if (steps <= allowed) return true;
    char text[300];
    std::snprintf(text, sizeof text,
                  "asks for more effects steps than its play time allows (%" PRIu64 " in %.1f seconds of play; a "
                  "playback runs at most %" PRIu64 ": %" PRIu64 " times the effects clock's %d a second, and %d for "
                  "a stall)",
                  steps, static_cast<double>(play_time_ms(recording.header)) / 1000.0, allowed, EFFECTS_PACE_SLACK,
                  EFFECTS_TICKS_PER_SECOND, MAX_EFFECTS_STEPS_PER_TICK);
    *why = text;
    return false;
}

}  // namespace vexmoor
