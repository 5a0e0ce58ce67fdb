// font_raster.cpp -- FreeType rendering of the character cells and their layout in a bordered grid.
// Built on FreeType, rendering the URW++ and DejaVu typefaces.
#include "font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace vexmoor::databuild {

namespace {

// Renders characters with FreeType and arranges them either as a bordered grid of palette indexes
// or as one line of text coverage. rasterize_font renders each code of the glyph range, lays out
// the cells and turns coverage into colours through the style's ink function; grid_text_width then
// measures text from the advances it stored. rasterize_text sets glyphs side by side with a moving
// pen, and TextCoverage::at samples the result. Both rasterizers go through render_glyph, so they
// share its adjusted offsets and advances.
constexpr int GLYPHS_PER_ROW = 16;

// Owns the library and the face opened from it, so each early return releases them. The face goes
// first because closing the library destroys the faces that belong to it.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// One rendered character: its coverage picture and where it sits in its cell.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

// A character that fails to load comes back with advance 0 and no rows, so it inks nothing and
// adds no width.
Glyph render_glyph(FT_Face face, int code, int extra_advance)
{
    Glyph g;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    // FreeType advances are in 64ths of a pixel: 704 with extra_advance 1 gives 11 + 1 = 12. The
    // minimum of 1 keeps a negative extra_advance from emptying the cell.
    g.advance = std::max(1, static_cast<int>(std::lround(slot->advance.x / 64.0)) + extra_advance);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    // Copied because the next load reuses the slot; source rows are pitch bytes apart, which can
    // exceed the width.
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x) g.coverage[y * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    // Keep the ink inside the cell: a glyph that starts left of its pen position is moved right.
    if (g.left < 0) g.left = 0;
    // Widens the cell for overhanging ink, by at most 2 pixels: advance 10 with left 1 and width
    // 12 needs 13 but gets 12, and ink_cell drops the last column.
    g.advance = std::max(g.advance, std::min(g.left + g.width, g.advance + 2));
    return g;
}

// Copies a glyph into its cell whose inside starts at (cx, cy).
void ink_cell(GlyphGrid& grid, const FontStyle& style, const Glyph& g, int cx, int cy)
{
    for (int y = 0; y < style.cell_height; ++y) std::fill_n(&grid.pixels[(cy + y) * grid.width + cx], g.advance, 0);
    for (int y = 0; y < g.rows; ++y) {
        // top counts rows up from the baseline, so baseline 17 and top 15 put the first glyph row
        // at cell row 2.
        const int row = style.baseline - g.top + y;
        if (row < 0 || row >= style.cell_height) continue;
        for (int x = 0; x < g.width; ++x) {
            const int col = g.left + x;
            if (col >= g.advance) continue;
            const std::uint8_t ink = style.ink(g.coverage[y * g.width + x], row);
            // The border value inside a cell would look like a box line, so it becomes
            // transparent.
            grid.pixels[(cy + row) * grid.width + cx + col] = ink == GRID_BORDER ? 0 : ink;
        }
    }
}

// Lays the cells out in rows of GLYPHS_PER_ROW, each cell enclosed by border lines shared with its neighbours.
void lay_out(GlyphGrid& grid, const FontStyle& style, const std::vector<Glyph>& glyphs)
{
    int widest_row = 0;
    // Rounds up: the 95 characters from 32 to 126 make (95 + 15) / 16 = 6 rows.
    const int rows = (static_cast<int>(glyphs.size()) + GLYPHS_PER_ROW - 1) / GLYPHS_PER_ROW;
    for (int r = 0; r < rows; ++r) {
        int w = 1;
        for (int i = r * GLYPHS_PER_ROW; i < std::min<int>((r + 1) * GLYPHS_PER_ROW, glyphs.size()); ++i)
            w += glyphs[i].advance + 1;
        widest_row = std::max(widest_row, w);
    }
    grid.width = widest_row + 1;
    grid.height = rows * (style.cell_height + 1) + 1;
    // Border everywhere first, so the lines between cells and the space right of shorter rows need
    // no drawing.
    grid.pixels.assign(static_cast<std::size_t>(grid.width) * grid.height, GRID_BORDER);
    for (int r = 0; r < rows; ++r) {
        int x = 1;
        for (int i = r * GLYPHS_PER_ROW; i < std::min<int>((r + 1) * GLYPHS_PER_ROW, glyphs.size()); ++i) {
            ink_cell(grid, style, glyphs[i], x, 1 + r * (style.cell_height + 1));
            x += glyphs[i].advance + 1;
        }
    }
}

}  // namespace

bool rasterize_font(const FontStyle& requested, GlyphGrid& grid, std::string& error)
{
    FontStyle style = requested;
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "cannot start the font rasterizer";
        return false;
    }
    if (FT_New_Face(ft.library, style.file.c_str(), 0, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, style.pixel_size) != 0) {
        error = "cannot read font " + style.file;
        return false;
    }
    // The descender is negative below the baseline, and both parts round up to whole pixels:
    // ascender 1100 and descender -300 give baseline 18 and height 18 + 5 = 23.
    if (style.cell_height == 0) {
        const FT_Size_Metrics& m = ft.face->size->metrics;
        style.baseline = static_cast<int>((m.ascender + 63) / 64);
        style.cell_height = style.baseline + static_cast<int>((-m.descender + 63) / 64);
    }
    grid.cell_height = style.cell_height;
    grid.baseline = style.baseline;
    std::vector<Glyph> glyphs;
    for (int code = FIRST_GLYPH; code <= LAST_GLYPH; ++code) glyphs.push_back(render_glyph(ft.face, code, style.extra_advance));
    lay_out(grid, style, glyphs);
    grid.advances.clear();
    for (const Glyph& g : glyphs) grid.advances.push_back(g.advance);
    return true;
}

int grid_text_width(const GlyphGrid& grid, const std::string& text)
{
    int w = 0;
    // unsigned char keeps bytes above 127 from turning negative; characters outside the glyph
    // range add nothing.
    for (unsigned char c : text)
        if (c >= FIRST_GLYPH && c <= LAST_GLYPH) w += grid.advances[c - FIRST_GLYPH];
    return w;
}

float TextCoverage::at(float x, float y) const
{
    // Pixel centres lie at half units: x = 3.5 reads column 3 alone, x = 4 averages columns 3 and
    // 4.
    x -= 0.5f;
    y -= 0.5f;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    auto c = [this](int px, int py) {
        return px < 0 || py < 0 || px >= width || py >= height ? 0.0f : coverage[py * width + px];
    };
    const float top = c(ix, iy) + (c(ix + 1, iy) - c(ix, iy)) * fx;
    const float bottom = c(ix, iy + 1) + (c(ix + 1, iy + 1) - c(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

bool rasterize_text(const std::string& file, int pixel_size, int letter_spacing, const std::string& text,
                    TextCoverage& out, std::string& error)
{
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, file.c_str(), 0, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, pixel_size) != 0) {
        error = "cannot read font " + file;
        return false;
    }
    std::vector<Glyph> glyphs;
    // Starts with the left margin where the pen begins; out.width adds 4 on the right, so advances
    // 10 and 12 give 28.
    int width = 2;
    for (unsigned char ch : text) {
        glyphs.push_back(render_glyph(ft.face, ch, letter_spacing));
        width += glyphs.back().advance;
    }
    const FT_Size_Metrics& m = ft.face->size->metrics;
    const int ascent = static_cast<int>((m.ascender + 63) / 64);
    out.width = width + 4;
    out.height = ascent + static_cast<int>((-m.descender + 63) / 64);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0.0f);
    int pen = 2;
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.rows; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const int px = pen + g.left + x, py = ascent - g.top + y;
                if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                float& cell = out.coverage[py * out.width + px];
                // Neighbouring glyphs may overlap here, so the stronger coverage wins and a later
                // glyph cannot erase an earlier one.
                cell = std::max(cell, g.coverage[y * g.width + x] / 255.0f);
            }
        }
        pen += g.advance;
    }
    return true;
}

}  // namespace vexmoor::databuild
