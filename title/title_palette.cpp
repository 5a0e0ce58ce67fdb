// title_palette.cpp -- the four tints of the title palette, a different one on each visit of the title.
// Built on the Allegro 4 game library.
#include "shell/shell.h"
#include "title/credits_show.h"
#include "title/title.h"
#include "title/title_palette.h"
#include "title/title_screen.h"

namespace vexmoor {

namespace {

constexpr int TINTED_FIRST = 8;
constexpr int TINTED_LAST = 127;

RGB tint(const RGB& c, int variant)
{
    switch (variant) {
    case 0: return RGB{0, c.g, c.r, c.filler};    // red moved to blue
    case 1: return RGB{0, c.r, c.b, c.filler};    // red moved to green
    case 3: return RGB{c.r, c.r, c.b, c.filler};  // red copied to green
    default: return c;
    }
}

}  // namespace

void build_title_palette(const RGB* source, int variant, RGB* out)
{
    for (int i = 0; i < PAL_SIZE; i++) {
        out[i] = (i >= TINTED_FIRST && i <= TINTED_LAST) ? tint(source[i], variant) : source[i];
    }
}

void next_title_palette()
{
    build_title_palette(title_palette_data(), title.palette_variant, title.palette);
    title.palette_variant = (title.palette_variant + 1) % TITLE_PALETTE_VARIANTS;
}

}  // namespace vexmoor
