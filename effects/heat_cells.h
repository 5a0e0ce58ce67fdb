// heat_cells.h -- a quick test for runs of cold heat-map cells, so the fire passes over cold parts of the map
// eight cells at a time.
#pragma once

#include <cstdint>
#include <cstring>

namespace vexmoor {

constexpr int COLD_RUN = 8;

// True when the eight cells from p on are all 0.
inline bool cells_cold(const std::uint8_t* p)
{
    std::uint64_t cells;
    std::memcpy(&cells, p, sizeof cells);
    return cells == 0;
}

}  // namespace vexmoor
