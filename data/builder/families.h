// families.h -- one function per family of data objects; each draws, synthesizes or composes its
// objects and hands them to the workshop at their indexes.
#pragma once

#include <string>

#include "workshop.h"

namespace vexmoor::databuild {

// The outline fonts the text objects are rasterized from.
struct FontFiles {
    std::string title;      // the title font and the logo lettering
    std::string game_over;  // the bold GAME OVER font
};

void build_aliens(Workshop& shop);
void build_ship(Workshop& shop);
void build_flame(Workshop& shop);
void build_shot(Workshop& shop);
void build_star_pictures(Workshop& shop);
void build_opening_pictures(Workshop& shop);
void build_logo(Workshop& shop, const FontFiles& fonts);
void build_fonts(Workshop& shop, const FontFiles& fonts);
void build_palettes(Workshop& shop);
void build_samples(Workshop& shop);
void build_music(Workshop& shop);

}  // namespace vexmoor::databuild
