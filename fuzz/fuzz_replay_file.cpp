// fuzz_replay_file.cpp -- feeds arbitrary bytes to the replay file's reader under the sanitizers: it must
// refuse or accept without reading outside the bytes, and what it accepts must play back record by record
// exactly as its header says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/replay_local.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexmoor::Recording recording;
    std::string why;
    if (!vexmoor::decode_recording(data, size, &recording, &why)) {
        if (why.empty()) std::abort();  // every refusal says why
        return 0;
    }
    const vexmoor::ReplayHeader& h = recording.header;
    if (h.ticks / static_cast<std::uint32_t>(h.checkpoint_interval) != recording.checkpoints.size()) std::abort();
    std::size_t pos = 0;
    vexmoor::TickRecord tick;
    for (std::uint32_t t = 0; t < h.ticks; t++) {
        if (!vexmoor::read_tick(recording.records.data(), recording.records.size(), &pos, &tick)) std::abort();
        if (tick.steps < 0 || tick.points < 0 || tick.controls < 0 || tick.controls > 31) std::abort();
    }
    if (pos != recording.records.size()) std::abort();
    return 0;
}
