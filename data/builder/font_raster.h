// font_raster.h -- renders the printable ASCII characters of an outline font into the glyph grid
// picture from which dat makes a font object (boxes of colour 255, transparent colour 0 inside).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexmoor::databuild {

constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 126;
constexpr std::uint8_t GRID_BORDER = 255;

// Chooses the palette index of one glyph pixel from its coverage (0..255) and its row in the cell;
// 0 leaves the pixel transparent. It must never return GRID_BORDER.
using GlyphInk = std::function<std::uint8_t(int coverage, int row)>;

struct FontStyle {
    std::string file;    // outline font file
    int pixel_size = 0;  // nominal size handed to the rasterizer, in pixels
    int cell_height = 0; // height of every glyph cell, the font's height; 0: from the font's own metrics
    int baseline = 0;    // row of the baseline within the cell (used when cell_height is given)
    int extra_advance = 0;  // pixels added to every character's advance
    GlyphInk ink;
};

struct GlyphGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<int> advances;  // width of each character's cell, from FIRST_GLYPH on
    int cell_height = 0;
    int baseline = 0;
};

// False with error set when the font cannot be read.
bool rasterize_font(const FontStyle& style, GlyphGrid& grid, std::string& error);

// Width in pixels of a text in a rasterized grid, the way the font will measure it.
int grid_text_width(const GlyphGrid& grid, const std::string& text);

// A line of text rendered as coverage 0..1, for lettering drawn by shaders.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;
    // Coverage at a point (pixel units, bilinear); 0 outside.
    float at(float x, float y) const;
};

// Renders text at pixel_size with letter_spacing extra pixels between characters. False with error set
// when the font cannot be read.
bool rasterize_text(const std::string& file, int pixel_size, int letter_spacing, const std::string& text,
                    TextCoverage& out, std::string& error);

}  // namespace vexmoor::databuild
