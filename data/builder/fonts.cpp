// fonts.cpp -- the two fonts: the title font (8-bit colours from the title palette, so the title
// screen's tints change it) and the large bold mono font of the GAME OVER box.
// Built on FreeType, with the URW++ typefaces (DejaVu where they are missing).
#include <algorithm>

#include "data/demo_objects.h"
#include "font_raster.h"
#include "fonts.h"
#include "palettes.h"

namespace vexmoor::databuild {

namespace {

constexpr int TITLE_FONT_PIXELS = 21;
constexpr int TITLE_FONT_HEIGHT = 22;  // at least 20 for the credits caption, at most the scroller's 24
constexpr int TITLE_FONT_BASELINE = 17;
// GAME OVER is drawn centred in a 160 x 160 box that spins; it must stay inside the box's circle.
// The score is written 32 pixels below the top of "GAME OVER", so the font is at most 32 high.
constexpr int GAME_OVER_MAX_WIDTH = 144;
constexpr int GAME_OVER_MAX_HEIGHT = 32;
constexpr int GAME_OVER_LARGEST = 40;

std::uint8_t title_ink(int coverage, int row)
{
    const int level = (coverage * (TITLE_FONT_LEVELS - 1) + 127) / 255;
    if (level == 0) return 0;
    const int band = std::clamp((row - 2) * TITLE_FONT_BANDS / (TITLE_FONT_BASELINE - 1), 0, TITLE_FONT_BANDS - 1);
    return static_cast<std::uint8_t>(TITLE_FONT_FIRST + band * TITLE_FONT_LEVELS + level);
}

std::uint8_t game_over_ink(int coverage, int) { return coverage >= 110 ? GAME_OVER_INK : 0; }

void build_title_font(Workshop& shop, const std::string& file)
{
    GlyphGrid grid;
    std::string error;
    const FontStyle style{file, TITLE_FONT_PIXELS, TITLE_FONT_HEIGHT, TITLE_FONT_BASELINE, 0, title_ink};
    if (!rasterize_font(style, grid, error)) return shop.fail(error);
    shop.add_font(OBJ_TITLE_FONT, "title_font", grid.width, grid.height, grid.pixels, title_palette());
}

// The largest size at which "GAME OVER" fits the box.
void build_game_over_font(Workshop& shop, const std::string& file)
{
    GlyphGrid grid;
    std::string error;
    for (int size = GAME_OVER_LARGEST; size >= 12; --size) {
        const FontStyle style{file, size, 0, 0, 1, game_over_ink};
        if (!rasterize_font(style, grid, error)) return shop.fail(error);
        if (grid_text_width(grid, "GAME OVER") <= GAME_OVER_MAX_WIDTH && grid.cell_height <= GAME_OVER_MAX_HEIGHT) break;
    }
    shop.add_font(OBJ_GAME_OVER_FONT, "game_over_font", grid.width, grid.height, grid.pixels, game_palette());
}

}  // namespace

void build_fonts(Workshop& shop, const FontFiles& fonts)
{
    build_title_font(shop, fonts.title);
    build_game_over_font(shop, fonts.game_over);
}

}  // namespace vexmoor::databuild
