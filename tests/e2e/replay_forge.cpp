// replay_forge.cpp -- writes a recording no game played, through the game's own file writer: a stranger's
// file with a screen size, score, end or effects steps of the test's choosing, in format 2 (whose tick
// records hold the effects steps and points it is given). By default at 640 x 480 with the cheat switch on
// (the ship is never wrecked), no key pressed, an effects step every fourth tick and a point every
// hundredth, as the clocks gave them there, left by Escape with score 0. Its checkpoints and end hash are
// 0, not the world's, so a check finds it different at its first checkpoint (forge_recording makes
// recordings that match).
// Usage: replay_forge FILE TICKS [--size WxH] [--score N] [--end over|abandoned] [--steps EACH_TICK]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/base.h"
#include "replay/replay_format.h"
#include "shell/shell.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: replay_forge FILE TICKS [--size WxH] [--score N] [--end over|abandoned] "
                         "[--steps EACH_TICK]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace vexmoor;
    if (argc < 3 || argc % 2 == 0) return usage();
    const auto ticks = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    Recording recording;
    recording.header = ReplayHeader{2, 640, 480, SWITCH_CHEAT, END_ABANDONED, 1, 1, ticks, 0,
                                    CHECKPOINT_INTERVAL, 0};
    ReplayHeader& h = recording.header;
    int steps_each_tick = -1;  // the clocks' pace
    for (int i = 3; i < argc; i += 2) {
        const char* option = argv[i];
        const char* value = argv[i + 1];
        if (std::strcmp(option, "--size") == 0 && std::sscanf(value, "%dx%d", &h.screen_w, &h.screen_h) == 2) continue;
        if (std::strcmp(option, "--score") == 0) {
            h.score = std::atoi(value);
        } else if (std::strcmp(option, "--end") == 0 && std::strcmp(value, "over") == 0) {
            h.end = END_GAME_OVER;
        } else if (std::strcmp(option, "--end") == 0 && std::strcmp(value, "abandoned") == 0) {
            h.end = END_ABANDONED;
        } else if (std::strcmp(option, "--steps") == 0) {
            steps_each_tick = std::atoi(value);
        } else {
            return usage();
        }
    }
    for (std::uint32_t t = 0; t < ticks; t++) {
        const int steps = steps_each_tick >= 0 ? steps_each_tick : t % 4 == 3;
        append_tick(&recording.records, TickRecord{0, steps, t % 100 == 99});
    }
    recording.checkpoints.assign(ticks / CHECKPOINT_INTERVAL, 0);
    recording.end_hash = 0;
    std::vector<std::uint8_t> bytes;
    encode_recording(recording, &bytes);
    return replace_file(argv[1], bytes.data(), bytes.size(), 0644) ? 0 : 1;
}
