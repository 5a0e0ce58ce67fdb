// fonts.h -- the two fonts: the title font (8-bit colours from the title palette, so the title screen's tints
// change it) and the large bold mono font of the GAME OVER box.
#pragma once

#include <string>

#include "workshop.h"

namespace vexmoor::databuild {

// The outline fonts the text objects are rasterized from.
struct FontFiles {
    std::string title;      // the title font and the logo lettering
    std::string game_over;  // the bold GAME OVER font
};

void build_fonts(Workshop& shop, const FontFiles& fonts);

}  // namespace vexmoor::databuild
