// display_copy.cpp -- the picture's 15- or 16-bit pixels brought onto a 32-bit display in one pass: each
// pixel turned into the display's format and enlarged to a whole number of display pixels, row by row,
// instead of the library's stretch onto a display of the picture's depth and its conversion of the whole
// stretched area for the X server afterwards. The converted pixels are made a band of rows at a time in a
// memory bitmap and copied from there, since the library brings to the X server only what its own copies
// and drawing put on the display.
// Built on the Allegro 4 game library.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "present/display_copy.h"

namespace vexmoor {

namespace {

// Every pixel value of the picture's depth in the display's 32-bit format, as the library's own
// conversion for the X server makes it (its green steps are not makecol's). Made once per mode.
std::vector<std::uint32_t> display_colour;
int converted_depth = 0;
// Where the converted pixels are made before they are copied onto the display: 32 bits, a band of rows of
// the display's width.
constexpr int BAND_ROWS = 32;
BITMAP* converted = nullptr;
// What the display shows of the picture, at the picture's depth and size, kept by the copies onto the
// display itself at a whole scale: a row the picture still holds as the display shows it is not brought
// over again (a busy frame leaves about a third of its rows as they were).
BITMAP* shown = nullptr;
bool shown_whole = false;  // every row of `shown` is what the display shows

// One row of w picture pixels onto a display row, each pixel scale times; a template per common scale, so
// that the inner loop knows how many it writes.
template <int SCALE>
void enlarge_row(const std::uint16_t* from, std::uint32_t* to, int w, const std::uint32_t* colour)
{
    for (int i = 0; i < w; i++) {
        const std::uint32_t c = colour[from[i]];
        for (int k = 0; k < SCALE; k++) to[i * SCALE + k] = c;
    }
}

void enlarge_row_by(const std::uint16_t* from, std::uint32_t* to, int w, int scale, const std::uint32_t* colour)
{
    switch (scale) {
    case 1: enlarge_row<1>(from, to, w, colour); return;
    case 2: enlarge_row<2>(from, to, w, colour); return;
    case 3: enlarge_row<3>(from, to, w, colour); return;
    case 4: enlarge_row<4>(from, to, w, colour); return;
    default:
        for (int i = 0; i < w; i++) {
            const std::uint32_t c = colour[from[i]];
            for (int k = 0; k < scale; k++) to[i * scale + k] = c;
        }
    }
}

}  // namespace

bool begin_display_conversion(int picture_depth, int display_w, int display_h, int picture_w, int picture_h)
{
    end_display_conversion();
    if (picture_depth != 15 && picture_depth != 16) return false;
    COLORCONV_BLITTER_FUNC* convert = _get_colorconv_blitter(picture_depth, 32);
    if (!convert) return false;
    converted = create_bitmap_ex(32, display_w, std::min(BAND_ROWS, std::max(display_h, 1)));
    shown = create_bitmap_ex(picture_depth, picture_w, picture_h);
    if (!converted || !shown) {
        _release_colorconv_blitter(convert);
        end_display_conversion();
        return false;
    }
    // Every value of the depth once, as a picture 256 pixels wide, through the library's conversion. A
    // 15-bit pixel has no top bit: the values with it set (never drawn) take those without it.
    const int rows = picture_depth == 15 ? 128 : 256;
    std::vector<std::uint16_t> values(65536);
    for (std::size_t i = 0; i < values.size(); i++) values[i] = static_cast<std::uint16_t>(i);
    display_colour.assign(65536, 0);
    GRAPHICS_RECT from = {256, rows, 256 * 2, values.data()};
    GRAPHICS_RECT to = {256, rows, 256 * 4, display_colour.data()};
    convert(&from, &to);
    _release_colorconv_blitter(convert);
    for (std::size_t i = static_cast<std::size_t>(rows) * 256; i < display_colour.size(); i++)
        display_colour[i] = display_colour[i & 0x7fff];
    converted_depth = picture_depth;
    return true;
}

void end_display_conversion()
{
    if (converted) destroy_bitmap(converted);
    converted = nullptr;
    if (shown) destroy_bitmap(shown);
    shown = nullptr;
    shown_whole = false;
    display_colour.clear();
    display_colour.shrink_to_fit();
    converted_depth = 0;
}

void forget_shown_picture() { shown_whole = false; }

const std::uint32_t* display_colours() { return display_colour.data(); }

bool display_conversion_for(const BITMAP* source, const BITMAP* surface)
{
    return converted && bitmap_color_depth(const_cast<BITMAP*>(source)) == converted_depth &&
           bitmap_color_depth(const_cast<BITMAP*>(surface)) == 32;
}

namespace {

// The converted rows of a run of changed picture rows, made in the band from its top.
struct BandRun {
    int first = 0;  // the run's first picture row, counted from the copy's first
    int rows = 0;
};

}  // namespace

void copy_converted(BITMAP* source, BITMAP* surface, int sx, int sy, int w, int h, int dx, int dy, int scale,
                    bool onto_display)
{
    // Clip to both bitmaps: the source in its own pixels, the surface in whole enlarged pixels.
    if (sx < 0) w += sx, dx -= sx * scale, sx = 0;
    if (sy < 0) h += sy, dy -= sy * scale, sy = 0;
    if (dx < 0) {
        const int cut = (-dx + scale - 1) / scale;
        w -= cut, sx += cut, dx += cut * scale;
    }
    if (dy < 0) {
        const int cut = (-dy + scale - 1) / scale;
        h -= cut, sy += cut, dy += cut * scale;
    }
    w = std::min({w, source->w - sx, (std::min(surface->w, converted->w) - dx) / scale});
    h = std::min(h, std::min(source->h - sy, (surface->h - dy) / scale));
    if (w <= 0 || h <= 0 || scale > converted->h) return;
    const bool keeps = onto_display && source->w == shown->w && source->h == shown->h;
    if (!keeps) shown_whole = false;  // the display is no longer known, or another surface is drawn on
    const bool compares = keeps && shown_whole;
    const std::uint32_t* colour = display_colour.data();
    const std::size_t row_bytes = static_cast<std::size_t>(w) * scale * sizeof(std::uint32_t);
    const std::size_t source_bytes = static_cast<std::size_t>(w) * sizeof(std::uint16_t);
    // The changed rows are made in the band, which stays in the processor's cache, and each run of them
    // is copied onto the surface from there when it ends or fills the band: one image update of the X
    // server a run.
    const int band_rows = converted->h / scale;
    BandRun run;
    auto copy_run = [&] {
        if (run.rows > 0) blit(converted, surface, dx, 0, dx, dy + run.first * scale, w * scale, run.rows * scale);
        run.rows = 0;
    };
    for (int y = 0; y < h; y++) {
        const auto* from = reinterpret_cast<const std::uint16_t*>(source->line[sy + y]) + sx;
        auto* kept = keeps ? reinterpret_cast<std::uint16_t*>(shown->line[sy + y]) + sx : nullptr;
        if (compares && std::memcmp(kept, from, source_bytes) == 0) {
            copy_run();
            continue;
        }
        if (kept) std::memcpy(kept, from, source_bytes);
        if (run.rows == band_rows) copy_run();
        if (run.rows == 0) run.first = y;
        const int top = run.rows * scale;
        auto* to = reinterpret_cast<std::uint32_t*>(converted->line[top]) + dx;
        enlarge_row_by(from, to, w, scale, colour);
        for (int k = 1; k < scale; k++)
            std::memcpy(reinterpret_cast<std::uint32_t*>(converted->line[top + k]) + dx, to, row_bytes);
        run.rows++;
    }
    copy_run();
    if (keeps && sx == 0 && sy == 0 && w == source->w && h == source->h) shown_whole = true;
}

}  // namespace vexmoor
