// long_recording.cpp -- writes a recording of a long game for the tests that need the quick check busy for
// minutes: at 640 x 480 with the cheat switch on (the ship is never wrecked), no key pressed, an effects step
// every fourth tick and a point every hundredth, as the clocks give them there. Its checkpoints are not the
// world's, so a check that runs to its end finds it different; what it is for is the time that takes.
// Usage: long_recording FILE TICKS
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "replay/replay_local.h"
#include "shell/shell.h"

int main(int argc, char** argv)
{
    using namespace vexmoor;
    if (argc != 3) {
        std::fprintf(stderr, "usage: long_recording FILE TICKS\n");
        return 2;
    }
    const auto ticks = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    Recording recording;
    recording.header = ReplayHeader{REPLAY_VERSION, 640, 480, SWITCH_CHEAT, END_ABANDONED, 1, 1, ticks, 0,
                                    CHECKPOINT_INTERVAL, 0};
    for (std::uint32_t t = 0; t < ticks; t++) append_tick(&recording.records, TickRecord{0, t % 4 == 3, t % 100 == 99});
    recording.checkpoints.assign(ticks / CHECKPOINT_INTERVAL, 0);
    recording.end_hash = 0;
    std::vector<std::uint8_t> bytes;
    encode_recording(recording, &bytes);
    return replace_file(argv[1], bytes.data(), bytes.size(), 0644) ? 0 : 1;
}
