// palettes.h -- the game and title palettes, and where in the title palette the title font's and the
// logo's colours live (entries 8..127, the ones the title screen tints).
#pragma once

#include "files.h"
#include "workshop.h"

namespace vexmoor::databuild {

constexpr int TITLE_FONT_FIRST = 8;     // 4 bands of 16 entries: band * 16 + coverage level 1..15
constexpr int TITLE_FONT_BANDS = 4;
constexpr int TITLE_FONT_LEVELS = 16;
constexpr int LOGO_FIRST = 72;          // 56 entries, dark to bright, for an indexed logo
constexpr int LOGO_COLOURS = 56;
constexpr int GAME_OVER_INK = 1;        // the one ink colour of the mono GAME OVER font

Palette game_palette();
Palette title_palette();

void build_palettes(Workshop& shop);

}  // namespace vexmoor::databuild
