// title_palette.h -- the four tints of the title palette, a different one on each visit of the title.
#pragma once

#include <allegro.h>

namespace vexmoor {

constexpr int TITLE_PALETTE_VARIANTS = 4;

// Copies source into out, tinting entries 8..127 by variant (0: red to blue, 1: red to green,
// 2: unchanged, 3: red copied to green).
void build_title_palette(const RGB* source, int variant, RGB* out);
// Builds title.palette from object 79 with the current variant and moves on to the next variant.
void next_title_palette();

}  // namespace vexmoor
