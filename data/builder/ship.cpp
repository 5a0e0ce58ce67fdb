// ship.cpp -- the player's ship in five banking frames and its seven-frame exhaust flame.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/demo_objects.h"
#include "shapes.h"
#include "ship.h"

namespace vexmoor::databuild {

namespace {

constexpr float SHIP_ROLLS[5] = {-0.95f, -0.5f, 0.0f, 0.5f, 0.95f};  // hard left .. hard right, radians
constexpr float FLAME_LENGTHS[FLAME_FRAMES] = {0.78f, 0.95f, 0.7f, 0.88f, 1.0f, 0.74f, 0.9f};

// Outline of the unrolled ship: a swept delta with a long nose, in a 44 x 40 box, centre line x = 22.
const std::vector<Vec2>& hull_outline()
{
    static const std::vector<Vec2> hull = {{22, 1},  {25, 10}, {27, 17}, {41, 29}, {42, 34}, {28, 32},
                                           {26, 37}, {18, 37}, {16, 32}, {2, 34},  {3, 29},  {17, 17},
                                           {19, 10}};
    return hull;
}

// Colour of the hull at a model point; lit is the wing's light, about 1 level, more when tipped
// towards the light, less when tipped away.
Rgba hull_colour(float mx, float my, float lit)
{
    const float across = (mx - 22) / 20;
    const float from_axis = std::abs(mx - 22);
    const float light = clamp01((0.62f - 0.25f * across - (my - 20) / 70) * lit);
    Rgba paint = mix(rgb(0.14f, 0.17f, 0.26f), rgb(0.82f, 0.87f, 0.97f), light);
    // A polished ridge along the fuselage.
    paint = mix(paint, rgb(0.95f, 0.97f, 1.0f), 0.5f * smoothstep(3.5f, 0.8f, std::abs(mx - 21)) * clamp01(lit));
    // Bright leading edges, darker trailing edges and a panel seam across each wing.
    const float leading = std::min(segment_distance({mx, my}, {17, 17}, {3, 29}), segment_distance({mx, my}, {27, 17}, {41, 29}));
    if (leading < 1.3f) paint = mix(paint, rgb(0.95f, 0.97f, 1.0f), 0.55f * clamp01(lit));
    if (my > 31 && from_axis > 7) paint = scaled(paint, 0.7f);
    if (std::abs(my - 26 - from_axis * 0.1f) < 0.45f && from_axis > 6) paint = scaled(paint, 0.75f);
    // Red stripes, engine nozzles glowing at the tail, lights on the wing tips.
    if (from_axis > 9 && from_axis < 12 && my > 24 && my < 31)
        paint = mix(paint, scaled(rgb(0.95f, 0.32f, 0.15f), 0.5f + 0.5f * lit), 0.8f);
    if (my > 33.5f && from_axis > 1 && from_axis < 4.5f) paint = mix(rgb(0.15f, 0.1f, 0.1f), rgb(1.0f, 0.55f, 0.2f), (my - 33.5f) / 3.5f);
    if (length(mx - 3.5f, my - 31) < 1.6f) paint = rgb(1.0f, 0.25f, 0.2f);
    if (length(mx - 40.5f, my - 31) < 1.6f) paint = rgb(0.3f, 1.0f, 0.45f);
    if (from_axis < 0.6f && my > 24) paint = scaled(paint, 0.7f);  // the spine line
    return paint;
}

// The canopy: a glass drop on the nose, moved sideways by the roll since it stands above the hull.
Rgba canopy_colour(float x, float my, float roll)
{
    const float dx = (x - 22 - 4.5f * std::sin(roll)) / 3.2f, dy = (my - 15) / 6.5f;
    const float d2 = dx * dx + dy * dy;
    if (d2 >= 1) return {};
    const float light = clamp01(0.8f - 0.6f * dx - 0.5f * dy);
    return mix(rgb(0.02f, 0.12f, 0.3f), rgb(0.55f, 0.9f, 1.0f), light * light);
}

// How far the wing on one side (-1 left, 1 right) reaches, seen from above: a wing dipping away is
// foreshortened more than one rising towards the eye.
float wing_scale(float roll, int side)
{
    const bool dipping = side * roll > 0;
    const float tilt = std::abs(std::sin(roll));
    return std::cos(roll) * (dipping ? 1 - 0.3f * tilt : 1 + 0.12f * tilt);
}

}  // namespace

Rgba ship_pixel(float roll, float x, float y)
{
    const int side = x < 22 ? -1 : 1;
    const float mx = 22 + (x - 22) / wing_scale(roll, side);
    const float my = y;
    const Rgba canopy = canopy_colour(x, my, roll);
    if (canopy.a > 0) return canopy;
    if (!inside_polygon({mx, my}, hull_outline())) {
        // A dark rim one pixel wide keeps the edge clean against whatever lies behind.
        for (const Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
            if (inside_polygon({22 + (x + d.x - 22) / wing_scale(roll, side), my + d.y}, hull_outline()))
                return rgb(0.05f, 0.06f, 0.1f);
        return {};
    }
    // Banking right lifts the left wing towards the light, banking left the right wing.
    const float lit = 1 + 0.9f * std::sin(roll) * (side < 0 ? 1.0f : -1.0f) * std::min(std::abs(mx - 22) / 8, 1.0f);
    return hull_colour(mx, my, lit);
}

Rgba flame_pixel(float length, int seed, float x, float y)
{
    const float cx = FLAME_WIDTH / 2.0f;
    const float reach = FLAME_HEIGHT * length;
    const float t = y / reach;  // 0 at the nozzle, 1 at the tip
    if (t < 0 || t > 1) return {};
    const float flicker = 0.8f + 0.4f * value_noise(x * 0.6f, y * 0.35f, seed);
    const float half_width = 5.5f * std::sqrt(1 - t) * flicker * (1 - 0.2f * t);
    const float d = std::abs(x - cx) / std::max(half_width, 0.01f);
    if (d >= 1) return {};
    const float heat = (1 - d * d) * (1 - t);
    Rgba c = mix(rgb(0.7f, 0.1f, 0.02f), rgb(1.0f, 0.6f, 0.1f), clamp01(heat * 2));
    c = mix(c, rgb(1.0f, 0.95f, 0.7f), clamp01(heat * 2 - 0.8f));
    c = mix(c, rgb(0.75f, 0.9f, 1.0f), clamp01(heat * 3 - 2.2f));
    c.a = clamp01(0.25f + heat * 2);
    return c;
}

void build_ship(Workshop& shop)
{
    static const char* names[] = {"ship_hard_left", "ship_left", "ship_straight", "ship_right", "ship_hard_right"};
    for (int i = 0; i < 5; ++i) {
        Canvas picture(SHIP_WIDTH, SHIP_HEIGHT);
        picture.paint([&](float x, float y) { return ship_pixel(SHIP_ROLLS[i], x, y); });
        shop.add_sprite(OBJ_SHIP_FIRST + i, names[i], picture);
    }
}

void build_flame(Workshop& shop)
{
    for (int frame = 0; frame < FLAME_FRAMES; ++frame) {
        Canvas picture(FLAME_WIDTH, FLAME_HEIGHT);
        picture.paint([&](float x, float y) { return flame_pixel(FLAME_LENGTHS[frame], 40 + frame, x, y); });
        char name[16];
        std::snprintf(name, sizeof name, "flame_%d", frame);
        shop.add_sprite(OBJ_FLAME_FIRST + frame, name, picture, 40);
    }
}

}  // namespace vexmoor::databuild
