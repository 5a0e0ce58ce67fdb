// frame_pace.cpp -- the frame-rate limit: every loop that shows frames sleeps here until its next frame is
// due, on the monotonic clock with the processor idle, and the time between frames can be logged.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/frame_pace.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1000000000;

struct FramePacer {
    FrameSteps steps{0, 0};         // period 0: no limit
    std::int64_t last_frame = 0;    // when pace_frame last returned, for the log
    std::FILE* log = nullptr;       // VEXMOOR_FRAME_LOG, when set
};

FramePacer pacer;

std::int64_t monotonic_now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * NANOSECONDS_PER_SECOND + now.tv_nsec;
}

void sleep_until(std::int64_t when)
{
    const timespec until{static_cast<time_t>(when / NANOSECONDS_PER_SECOND), static_cast<long>(when % NANOSECONDS_PER_SECOND)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        // a signal woke the sleep early: sleep on to the same moment
    }
}

void log_frame(std::int64_t now)
{
    if (pacer.last_frame != 0) std::fprintf(pacer.log, "%.3f\n", double(now - pacer.last_frame) / 1e6);
    pacer.last_frame = now;
}

}  // namespace

std::int64_t next_frame_time(FrameSteps* steps, std::int64_t now)
{
    if (steps->due == 0 || now - steps->due > steps->period) steps->due = now;
    const std::int64_t shown = std::max(steps->due, now);
    steps->due += steps->period;
    return shown;
}

int frame_limit_rate(int limit)
{
    if (limit == FRAME_LIMIT_DISPLAY) return display_refresh_rate();
    return std::max(limit, 0);
}

void set_frame_rate(int frames_per_second)
{
    pacer.steps.period = frames_per_second > 0 ? NANOSECONDS_PER_SECOND / frames_per_second : 0;
    pacer.steps.due = 0;
}

void pace_frame()
{
    if (pacer.steps.period > 0) {
        const std::int64_t now = monotonic_now();
        const std::int64_t shown = next_frame_time(&pacer.steps, now);
        if (shown > now) sleep_until(shown);
    }
    if (pacer.log) log_frame(monotonic_now());
}

void start_frame_log()
{
    const char* path = std::getenv("VEXMOOR_FRAME_LOG");
    if (!path || !*path) return;
    pacer.log = std::fopen(path, "a");
    if (!pacer.log) {
        std::fprintf(stderr, "Vexmoor II: the frame log %s could not be opened; playing on without it.\n", path);
        return;
    }
    std::setvbuf(pacer.log, nullptr, _IOLBF, 0);
}

}  // namespace vexmoor
