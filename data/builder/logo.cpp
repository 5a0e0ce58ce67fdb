// logo.cpp -- the title logo: "VEXMOOR" in bevelled chrome lettering with a dark outline and a soft
// glow, and a Roman "II" between two fading bars beneath it, on black, stored in 8 bits with the title
// palette's logo colours. The background is black, not the mask colour: the title screen zooms and
// blits the logo unmasked before it draws it masked.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>
#include <cmath>

#include "data/demo_objects.h"
#include "font_raster.h"
#include "fonts.h"
#include "logo.h"
#include "palettes.h"
#include "shapes.h"

namespace vexmoor::databuild {

namespace {

constexpr int LOGO_WIDTH = 320;
constexpr int LOGO_HEIGHT = 128;
constexpr int LETTERING_PIXELS = 160;  // rendered large, then sampled down by the shader

// A piece of lettering placed in a box of the logo.
struct Lettering {
    TextCoverage text;
    float left, top, scale;  // logo point (left, top) shows text point (0, 0); scale = text pixels per logo pixel

    float at(float x, float y) const { return text.at((x - left) * scale, (y - top) * scale); }
};

// Fits text into the box, keeping its proportions, centred.
Lettering fit(TextCoverage text, float left, float top, float width, float height)
{
    const float scale = std::max(text.width / width, text.height / height);
    const float shown_w = text.width / scale, shown_h = text.height / scale;
    return {std::move(text), left + (width - shown_w) / 2, top + (height - shown_h) / 2, scale};
}

// Largest coverage within radius r of the point: the lettering grown for the outline.
float grown(const Lettering& l, float x, float y, float r)
{
    float best = l.at(x, y);
    for (int k = 0; k < 12; ++k) {
        const float a = 2 * PI * k / 12;
        best = std::max(best, l.at(x + r * std::cos(a), y + r * std::sin(a)));
    }
    return best;
}

// The rows of the logo the lettering's ink spans.
void ink_rows(const Lettering& l, float& top, float& bottom)
{
    int first = l.text.height, last = 0;
    for (int y = 0; y < l.text.height; ++y)
        for (int x = 0; x < l.text.width; ++x)
            if (l.text.coverage[y * l.text.width + x] > 0.5f) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    top = l.top + first / l.scale;
    bottom = l.top + (last + 1) / l.scale;
}

// Chrome lettering: a sky reflected in the upper half down to a bright horizon, a glowing gold ground in
// the lower half, lit from the upper left by the slope of the coverage.
Rgba chrome(const Lettering& l, float x, float y, float top, float bottom)
{
    const float t = clamp01((y - top) / (bottom - top));
    Rgba c = t < 0.52f ? mix(rgb(0.12f, 0.22f, 0.6f), rgb(0.9f, 0.97f, 1.0f), std::pow(t / 0.52f, 1.6f))
                       : mix(rgb(0.45f, 0.12f, 0.05f), rgb(1.0f, 0.72f, 0.22f), smoothstep(0.52f, 0.85f, t));
    if (t > 0.85f) c = mix(c, rgb(1.0f, 0.95f, 0.7f), smoothstep(0.85f, 1.0f, t));
    const float e = 1.2f;
    const float slope = l.at(x - e, y - e) - l.at(x + e, y + e);
    c = mix(c, slope > 0 ? rgb(1, 1, 1) : rgb(0.15f, 0.03f, 0.12f), std::min(std::abs(slope), 1.0f) * 0.65f);
    return c;
}

Rgba outlined(const Lettering& l, float x, float y, float top, float bottom)
{
    const float inside = l.at(x, y);
    if (inside >= 0.5f) return chrome(l, x, y, top, bottom);
    if (grown(l, x, y, 2.5f) >= 0.5f) return rgb(0.12f, 0.03f, 0.2f);
    const float halo = grown(l, x, y, 5.5f) * 0.6f + grown(l, x, y, 8.5f) * 0.4f;
    if (halo > 0) return rgb(0.35f, 0.12f, 0.55f, 0.45f * halo);
    return {};
}

// Bars either side of the "II", thinning towards their outer ends.
Rgba bars(float x, float y)
{
    const float from_centre = std::abs(x - LOGO_WIDTH / 2.0f);
    if (from_centre < 34 || from_centre > 150) return {};
    const float half = 3.2f * (1 - (from_centre - 34) / 116);
    const float d = std::abs(y - 104);
    if (d > half + 1.5f) return {};
    if (d > half) return rgb(0.12f, 0.03f, 0.2f);
    return mix(rgb(1.0f, 0.85f, 0.4f), rgb(0.8f, 0.25f, 0.1f), d / std::max(half, 0.1f));
}

// The logo is an 8-bit picture in the title palette's logo entries, so that the title screen's tints
// of those entries recolour it: each pixel becomes the nearest of them.
std::vector<std::uint8_t> logo_indexes(const std::vector<Rgb8>& pixels)
{
    const Palette palette = title_palette();
    std::vector<std::uint8_t> indexes(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        int best = LOGO_FIRST, best_distance = INT_MAX;
        for (int entry = LOGO_FIRST; entry < LOGO_FIRST + LOGO_COLOURS; ++entry) {
            const int dr = pixels[i].r - palette[entry].r * 255 / 63;
            const int dg = pixels[i].g - palette[entry].g * 255 / 63;
            const int db = pixels[i].b - palette[entry].b * 255 / 63;
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;  // green counts most to the eye
            if (distance < best_distance) {
                best = entry;
                best_distance = distance;
            }
        }
        indexes[i] = static_cast<std::uint8_t>(best);
    }
    return indexes;
}

}  // namespace

void build_logo(Workshop& shop, const FontFiles& fonts)
{
    TextCoverage name, numeral;
    std::string error;
    if (!rasterize_text(fonts.title, LETTERING_PIXELS, 6, "VEXMOOR", name, error) ||
        !rasterize_text(fonts.title, LETTERING_PIXELS, 24, "II", numeral, error))
        return shop.fail(error);
    const Lettering big = fit(std::move(name), 4, -6, LOGO_WIDTH - 8, 100);
    const Lettering small = fit(std::move(numeral), 115, 70, 90, 56);
    float big_top, big_bottom, small_top, small_bottom;
    ink_rows(big, big_top, big_bottom);
    ink_rows(small, small_top, small_bottom);
    Canvas logo(LOGO_WIDTH, LOGO_HEIGHT, rgb(0, 0, 0));
    logo.paint([&](float x, float y) {
        const Rgba n = outlined(small, x, y, small_top, small_bottom);
        if (n.a > 0) return n;
        const Rgba b = bars(x, y);
        if (b.a > 0) return b;
        return outlined(big, x, y, big_top, big_bottom);
    });
    shop.add_indexed_bitmap(OBJ_TITLE_LOGO, "logo", LOGO_WIDTH, LOGO_HEIGHT, logo_indexes(logo.flatten_opaque()),
                            title_palette());
}

}  // namespace vexmoor::databuild
