// replay_forge.cpp -- writes a recording no game played, through the game's own file writer, for the
// end-to-end tests of recordings from strangers: any screen size, tick count, score and end, every tick
// with the same effects steps, checkpoints and end hash 0.
// Usage: replay_forge FILE WIDTH HEIGHT TICKS SCORE over|abandoned STEPS_EACH_TICK
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "replay/replay_local.h"

int main(int argc, char** argv)
{
    if (argc != 8 || (std::strcmp(argv[6], "over") != 0 && std::strcmp(argv[6], "abandoned") != 0)) {
        std::fprintf(stderr, "usage: replay_forge FILE WIDTH HEIGHT TICKS SCORE over|abandoned STEPS_EACH_TICK\n");
        return 2;
    }
    using namespace vexmoor;
    const auto ticks = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    const int steps = std::atoi(argv[7]);
    Recording r;
    r.header = ReplayHeader{REPLAY_VERSION, std::atoi(argv[2]), std::atoi(argv[3]), 0,
                            std::strcmp(argv[6], "over") == 0 ? END_GAME_OVER : END_ABANDONED, 1u, 1u, ticks,
                            std::atoi(argv[5]), CHECKPOINT_INTERVAL, 0};
    for (std::uint32_t t = 0; t < ticks; t++) append_tick(&r.records, TickRecord{0, steps, 0});
    r.checkpoints.assign(ticks / CHECKPOINT_INTERVAL, 0u);
    r.end_hash = 0;
    std::vector<std::uint8_t> bytes;
    encode_recording(r, &bytes);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
