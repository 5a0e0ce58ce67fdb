// test_heat_cells.cpp -- the quick tests of eight heat-map cells at a time: all cold, and which are lit, in
// order, for every pattern of lit cells and heats at the edges of a byte's bits.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/heat_cells.h"

namespace vexmoor {
namespace {

TEST(HeatCells, EveryPatternOfLitCellsIsWalkedInOrder)
{
    const std::uint8_t heats[] = {1, 0x7f, 0x80, 0xff};  // the low bit, the bits below the top one, the top one
    for (int pattern = 0; pattern < 256; ++pattern) {
        for (int h = 0; h < 4; ++h) {
            std::uint8_t cells[9] = {};
            cells[8] = 0xff;  // the cell after the eight is never read
            std::vector<int> expected;
            for (int i = 0; i < 8; ++i) {
                if (!(pattern >> i & 1)) continue;
                cells[i] = heats[(h + i) % 4];
                expected.push_back(i);
            }
            const std::uint64_t mask = lit_cells(cells);
            std::vector<int> walked;
            for (std::uint64_t lit = mask; lit != 0; lit = without_first_lit_cell(lit)) walked.push_back(first_lit_cell(lit));
            EXPECT_EQ(walked, expected) << "pattern " << pattern << ", heats from " << int(heats[h]);
            EXPECT_EQ(mask == ALL_CELLS_LIT, pattern == 255) << pattern;
            EXPECT_EQ(cells_cold(cells), pattern == 0) << pattern;
        }
    }
}

}  // namespace
}  // namespace vexmoor
