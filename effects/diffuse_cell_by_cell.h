// diffuse_cell_by_cell.h -- the fire's diffusion pass written one cell at a time: the plain form the heat
// map's own pass must match byte for byte, and is measured against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexmoor {

// One pass over a map of w x h cells stored row after row, as ParticleSystem::diffuse_and_cool does it:
// row by row from row 1 to row h - 2, the first and last cells of the row and of its two neighbours go
// cold, and each inner cell, in place and left to right, becomes the sum of its four neighbours / 4 - 2,
// 0 at least.
inline void diffuse_cell_by_cell(std::vector<std::uint8_t>& map, int w, int h)
{
    auto cell = [&](int k, int j) -> std::uint8_t& { return map[static_cast<std::size_t>(j) * w + k]; };
    for (int j = 1; j <= h - 2; ++j) {
        cell(0, j - 1) = cell(0, j) = cell(0, j + 1) = 0;
        for (int k = 1; k <= w - 2; ++k) {
            const int value = (cell(k, j - 1) + cell(k, j + 1) + cell(k - 1, j) + cell(k + 1, j)) / 4 - 2;
            cell(k, j) = static_cast<std::uint8_t>(value < 0 ? 0 : value);
        }
        cell(w - 1, j - 1) = cell(w - 1, j) = cell(w - 1, j + 1) = 0;
    }
}

}  // namespace vexmoor
