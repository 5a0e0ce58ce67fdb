// heat_cells.h -- a quick test for runs of cold heat-map cells, so the fire passes over cold parts of the map
// eight cells at a time.
#pragma once

#include <bit>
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

// The lit (non-zero) cells among the eight from p on: the top bit of the mask's byte that holds each lit
// cell is set, every other bit is clear; ALL_CELLS_LIT when all eight are lit. Walk it with
// first_lit_cell and without_first_lit_cell.
constexpr std::uint64_t ALL_CELLS_LIT = 0x8080808080808080ULL;
inline std::uint64_t lit_cells(const std::uint8_t* p)
{
    std::uint64_t cells;
    std::memcpy(&cells, p, sizeof cells);
    constexpr std::uint64_t LOW_BITS = ~ALL_CELLS_LIT;  // their sum never carries out of a byte
    return (((cells & LOW_BITS) + LOW_BITS) | cells) & ALL_CELLS_LIT;
}

// The first lit cell (0 to 7) of a mask from lit_cells that is not 0.
inline int first_lit_cell(std::uint64_t lit)
{
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(lit) >> 3;
    return std::countl_zero(lit) >> 3;
}

// The mask without its first lit cell.
inline std::uint64_t without_first_lit_cell(std::uint64_t lit)
{
    if constexpr (std::endian::native == std::endian::little) return lit & (lit - 1);
    return lit & ~(std::uint64_t{1} << (63 - std::countl_zero(lit)));
}

}  // namespace vexmoor
