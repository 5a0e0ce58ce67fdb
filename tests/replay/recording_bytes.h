// recording_bytes.h -- a recording as the bytes of its file, for the tests of the reader: written whole,
// and sealed again after a test changed some of them, so that the test reaches the checks behind the
// checksum.
#pragma once

#include <cstdint>
#include <vector>

#include "base/base.h"
#include "replay/replay_format.h"
#include "shell/shell.h"

namespace vexmoor {

inline std::vector<std::uint8_t> bytes_of(const Recording& r)
{
    std::vector<std::uint8_t> bytes;
    encode_recording(r, &bytes);
    return bytes;
}

// Rewrites the checksum over the bytes as they are now.
inline void reseal(std::vector<std::uint8_t>* bytes)
{
    const std::uint32_t crc = recording_checksum(bytes->data(), bytes->size() - 4);
    put_le32(bytes->data() + bytes->size() - 4, crc);
}

}  // namespace vexmoor
