// frame_pace.h -- the frame pacer's steps: when a frame asked for may be shown.
#pragma once

#include <cstdint>

namespace vexmoor {

// The frame pacer's due times, in nanoseconds of the monotonic clock.
struct FrameSteps {
    std::int64_t period;  // between two frames, above 0
    std::int64_t due;     // when the next frame may be shown; 0 before the first
};
// When the frame asked for at now may be shown (now, or its due time when that is later), moving the due
// time one period on. The first frame, or one more than a period past its due time, is shown at once and
// the steps start afresh from it.
std::int64_t next_frame_time(FrameSteps* steps, std::int64_t now);

}  // namespace vexmoor
