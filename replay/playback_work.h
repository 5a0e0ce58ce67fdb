// playback_work.h -- what a playback of a recording may cost: a format 1 or 2 recording's effects steps
// weighed against its play time before anything runs, so that a crafted file cannot keep the quick check busy
// for hours (a format 3 world runs its own clock's steps).
#pragma once

#include <string>

#include "replay/replay_format.h"

namespace vexmoor {

// Whether a playback of the recording may run: false, with the reason in why, when it asks for more
// effects steps than four times what the effects clock gives in its play time (ticks x 6400 / width ms,
// at 25 steps a second), plus one stall's MAX_EFFECTS_STEPS_PER_TICK. Checked before the first tick, so
// the work of any playback stays in proportion to the play time its file claims.
bool check_playback_work(const Recording& recording, std::string* why);

}  // namespace vexmoor
