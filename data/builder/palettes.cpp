// palettes.cpp -- the two palettes: the game's (GAME OVER colour, status line, star dots) and the
// title screen's (star colours, title font and logo colours, file-name ramp, description fade).
#include "palettes.h"

#include <algorithm>
#include <cmath>

#include "data/demo_objects.h"

namespace vexmoor::databuild {

namespace {

Rgb8 component_mix(Rgb8 a, Rgb8 b, float t)
{
    auto m = [t](int x, int y) { return static_cast<std::uint8_t>(std::clamp<int>(std::lround(x + (y - x) * t), 0, 63)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Entries first..last (inclusive) as a ramp from a to b, shaped by gamma.
void ramp(Palette& p, int first, int last, Rgb8 a, Rgb8 b, float gamma = 1)
{
    for (int i = first; i <= last; ++i) p[i] = component_mix(a, b, std::pow(float(i - first) / (last - first), gamma));
}

}  // namespace

Palette game_palette()
{
    Palette p{};
    ramp(p, 16, 255, {0, 0, 0}, {63, 63, 63});
    p[0] = {0, 0, 0};
    p[1] = {63, 63, 63};
    p[2] = {63, 50, 12};  // GAME OVER: warm gold
    p[3] = {63, 20, 8};
    p[4] = {12, 40, 63};
    p[5] = {20, 63, 30};
    p[6] = {40, 40, 48};
    p[7] = {44, 56, 63};  // status line: pale ice blue
    // Star dots: entry 8 for the nearest layer, brightest, down to 15 for the farthest.
    ramp(p, 8, 15, {63, 63, 63}, {18, 20, 30}, 0.8f);
    return p;
}

Palette title_palette()
{
    Palette p{};
    // Stars: 0 the most distant (dim), 7 the nearest (white).
    ramp(p, 0, 7, {16, 17, 26}, {63, 63, 63}, 0.7f);
    // Title font: four bands from the top of the letters to the bottom, pale gold to deep orange,
    // each band rising from black (no coverage) to full colour (full coverage).
    const Rgb8 bands[TITLE_FONT_BANDS] = {{63, 60, 40}, {63, 50, 16}, {62, 38, 8}, {56, 24, 4}};
    for (int band = 0; band < TITLE_FONT_BANDS; ++band)
        ramp(p, TITLE_FONT_FIRST + band * TITLE_FONT_LEVELS, TITLE_FONT_FIRST + band * TITLE_FONT_LEVELS + 15,
             {0, 0, 0}, bands[band], 0.8f);
    // Logo: the colours of its chrome lettering, which the logo's pixels are matched to. Black and the
    // violet of the outline and the glow, the reflected sky from deep blue to white, the gold ground
    // from dark red-brown to pale gold.
    ramp(p, LOGO_FIRST, LOGO_FIRST + 13, {0, 0, 0}, {24, 9, 37}, 0.8f);
    ramp(p, LOGO_FIRST + 14, LOGO_FIRST + 33, {6, 10, 34}, {60, 62, 63}, 0.9f);
    ramp(p, LOGO_FIRST + 34, LOGO_FIRST + 45, {20, 5, 4}, {63, 46, 14});
    ramp(p, LOGO_FIRST + 46, LOGO_FIRST + LOGO_COLOURS - 1, {63, 48, 16}, {63, 63, 50});
    // File names 128 (start and end of their flight, dim) to 149 (mid-flight, bright), and the
    // description fade 129..255 continuing from there to white.
    ramp(p, 128, 149, {3, 4, 8}, {36, 46, 63}, 0.8f);
    ramp(p, 150, 255, {36, 46, 63}, {63, 63, 63});
    return p;
}

void build_palettes(Workshop& shop)
{
    shop.add_palette(OBJ_GAME_PALETTE, "game_palette", game_palette());
    shop.add_palette(OBJ_TITLE_PALETTE, "title_palette", title_palette());
}

}  // namespace vexmoor::databuild
