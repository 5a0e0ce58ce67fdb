// icons.cpp -- the desktop icons: the straight ship with a short flame, lit by a blue glow that lets
// it stand out on light and dark desktops alike. Small icons draw a bolder, plainer ship.
#include "icons.h"
#include "png_file.h"
#include "shapes.h"
#include "ship.h"

#include <algorithm>
#include <cmath>
#include <vector>


namespace vexmoor::databuild {

namespace {

constexpr int PLAIN_SHIP_BELOW = 32;        // sizes under this draw the plain ship
constexpr float SHIP_SPAN = 0.76f;          // the ship's box takes this share of the icon's width
constexpr Vec2 MODEL_CENTRE = {22, 23};     // ship model point at the icon's centre (the flame hangs below)
constexpr float NOZZLE_Y = 36;              // where the flame leaves the hull, in ship model units
constexpr float FLAME_LENGTH = 0.45f;       // of the flame's box
constexpr int FLAME_SEED = 44;
constexpr Rgba GLOW = rgb(0.35f, 0.72f, 1.0f);
constexpr float GLOW_STRENGTH = 0.85f;

// Icon pixel coordinates to ship model coordinates.
struct Placement {
    float scale;  // icon pixels per model unit
    float size;

    Vec2 model(float x, float y) const
    {
        return {MODEL_CENTRE.x + (x - size / 2) / scale, MODEL_CENTRE.y + (y - size / 2) / scale};
    }
};

Placement place(int size) { return {size * SHIP_SPAN / SHIP_WIDTH, static_cast<float>(size)}; }

Rgba flame_at(Vec2 m) { return flame_pixel(FLAME_LENGTH, FLAME_SEED, m.x - 22 + FLAME_WIDTH / 2.0f, m.y - NOZZLE_Y); }

// The plain ship for tiny icons: the same silhouette in two tones of hull and a bright canopy, without
// the panel lines, stripes and lights that would only blur at this size.
Rgba plain_ship_at(Vec2 m)
{
    const Rgba full = ship_pixel(0, m.x, m.y);
    if (full.a <= 0) return {};
    if (length((m.x - 22) / 2.6f, (m.y - 16) / 6) < 1) return rgb(0.45f, 0.85f, 1.0f);
    const float light = clamp01(0.85f - (m.y - 10) / 60 - 0.3f * std::abs(m.x - 22) / 20);
    return mix(rgb(0.35f, 0.4f, 0.55f), rgb(0.9f, 0.93f, 1.0f), light);
}

// The ship and its flame, without the glow.
Canvas paint_ship(int size)
{
    const Placement at = place(size);
    const bool plain = size < PLAIN_SHIP_BELOW;
    Canvas picture(size, size);
    picture.paint([&](float x, float y) { return flame_at(at.model(x, y)); }, 6);
    picture.paint([&](float x, float y) {
        const Vec2 m = at.model(x, y);
        return plain ? plain_ship_at(m) : ship_pixel(0, m.x, m.y);
    }, 6);
    if (plain) picture.add_rim(rgb(0.03f, 0.04f, 0.09f));
    return picture;
}

// One pass of a box blur along rows (step 1) or columns (step width) of a size x size field.
std::vector<float> box_blur(const std::vector<float>& field, int size, int radius, bool along_rows)
{
    std::vector<float> out(field.size(), 0.0f);
    for (int line = 0; line < size; ++line) {
        for (int i = 0; i < size; ++i) {
            float sum = 0;
            for (int k = std::max(0, i - radius); k <= std::min(size - 1, i + radius); ++k)
                sum += along_rows ? field[line * size + k] : field[k * size + line];
            (along_rows ? out[line * size + i] : out[i * size + line]) = sum / (2 * radius + 1);
        }
    }
    return out;
}

// A soft halo following the ship's outline: its coverage blurred twice each way (close to a Gaussian).
std::vector<float> halo(const Canvas& ship, int radius)
{
    const int size = ship.width();
    std::vector<float> field(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) field[y * size + x] = ship.at(x, y).a;
    for (int pass = 0; pass < 2; ++pass) {
        field = box_blur(field, size, radius, true);
        field = box_blur(field, size, radius, false);
    }
    return field;
}

}  // namespace

Canvas render_icon(int size)
{
    const Canvas ship = paint_ship(size);
    const std::vector<float> glow = halo(ship, std::max(1, size / 22));
    Canvas icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba light = GLOW;
            light.a = clamp01(glow[y * size + x] * 2.0f) * GLOW_STRENGTH;
            icon.set(x, y, over(ship.at(x, y), light));
        }
    }
    return icon;
}

bool write_icons(const std::string& dir, std::string& error)
{
    for (const int size : ICON_SIZES) {
        const std::string path = dir + "/vexmoor-" + std::to_string(size) + ".png";
        if (!write_png_rgba(path, render_icon(size))) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace vexmoor::databuild
