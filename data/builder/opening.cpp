// opening.cpp -- the five opening pictures, a short story told before each game: the quiet world of
// Vexmoor, the swarm coming through a rift, the attack on the planet, the ship's launch, and the ship
// flying out against the swarm. Four are wide strips (shown at 8:3), the last fills the screen (4:3).
#include <algorithm>
#include <cmath>
#include <functional>

#include "data/demo_objects.h"
#include "aliens.h"
#include "opening.h"
#include "shapes.h"
#include "ship.h"

namespace vexmoor::databuild {

namespace {

constexpr int STRIP_WIDTH = 1024;
constexpr int STRIP_HEIGHT = 384;
constexpr int FULL_HEIGHT = 768;
constexpr int SCENE_SAMPLES = 3;
constexpr int STORED_BITS = 16;  // large pictures are stored at the screen's depth

using Layer = std::function<Rgba(float x, float y)>;

// Stacks layers, the first at the back.
Rgba stack(const std::vector<Layer>& layers, float x, float y)
{
    Rgba out = rgb(0, 0, 0);
    for (const Layer& layer : layers) {
        const Rgba c = layer(x, y);
        if (c.a > 0) out = over(c, out);
    }
    return out;
}

Layer stars(int seed, float density)
{
    return [=](float x, float y) { return star_field(x, y, seed, density); };
}

// A soft cloud of colour, strongest at (cx, cy), fading over radius.
Layer nebula(float cx, float cy, float rx, float ry, Rgba inner, Rgba outer, int seed, float strength)
{
    return [=](float x, float y) {
        const float fall = clamp01(1 - length((x - cx) / rx, (y - cy) / ry));
        const float n = fractal_noise(x / 90, y / 90, seed, 5);
        Rgba c = mix(outer, inner, clamp01(fall * 1.2f));
        c.a = clamp01((n - 0.3f) * 1.6f) * fall * strength;
        return c;
    };
}

Layer alien_at(int kind, float phase, float cx, float cy, float scale)
{
    return [=](float x, float y) {
        const float mx = (x - cx) / scale + ALIEN_SIZE / 2.0f, my = (y - cy) / scale + ALIEN_SIZE / 2.0f;
        if (mx < 0 || my < 0 || mx > ALIEN_SIZE || my > ALIEN_SIZE) return Rgba{};
        return alien_pixel(kind, phase, mx, my);
    };
}

Layer ship_at(float roll, float cx, float cy, float scale, float flame)
{
    return [=](float x, float y) {
        const float mx = (x - cx) / scale + SHIP_WIDTH / 2.0f, my = (y - cy) / scale + SHIP_HEIGHT / 2.0f;
        if (mx >= 0 && my >= 0 && mx <= SHIP_WIDTH && my <= SHIP_HEIGHT) {
            const Rgba s = ship_pixel(roll, mx, my);
            if (s.a > 0) return s;
        }
        const float fx = mx - SHIP_WIDTH / 2.0f + FLAME_WIDTH / 2.0f, fy = my - (SHIP_HEIGHT - 6);
        if (flame > 0 && fx >= 0 && fx <= FLAME_WIDTH && fy >= 0 && fy <= FLAME_HEIGHT * 2)
            return flame_pixel(flame, 9, fx, fy / 2);
        return Rgba{};
    };
}

// A lit planet with cloud bands and an atmosphere rim.
Layer planet(float cx, float cy, float r, Rgba sea, Rgba land, float lx, float ly, int seed)
{
    return [=](float x, float y) {
        const float z = sphere_z(x, y, cx, cy, r);
        const float d = length(x - cx, y - cy) / r;
        const float light = sphere_light(x, y, cx, cy, r, lx, ly, 0.5f);
        if (z < 0) {
            if (d > 1.06f) return Rgba{};
            Rgba rim = rgb(0.45f, 0.75f, 1.0f);
            rim.a = (1.06f - d) / 0.06f * clamp01(light + 0.7f * clamp01(-((x - cx) * lx + (y - cy) * ly) / -r));
            return rim;
        }
        const float u = (x - cx) / r / (0.3f + z), v = (y - cy) / r / (0.3f + z);
        const float ground = smoothstep(0.48f, 0.55f, fractal_noise(u * 3, v * 3, seed, 5));
        const float clouds = smoothstep(0.55f, 0.75f, fractal_noise(u * 5 + 3, v * 9, seed + 5, 4));
        Rgba c = mix(sea, land, ground);
        c = mix(c, rgb(0.95f, 0.97f, 1.0f), clouds * 0.85f);
        c = scaled(c, 0.04f + 1.0f * light);
        c = mix(c, rgb(0.5f, 0.75f, 1.0f), (1 - z) * (1 - z) * 0.6f * clamp01(light * 2));
        return c;
    };
}

void paint_scene(Workshop& shop, int index, const char* name, int height, const std::vector<Layer>& layers)
{
    Canvas picture(STRIP_WIDTH, height);
    picture.paint([&](float x, float y) { return stack(layers, x, y); }, SCENE_SAMPLES);
    shop.add_opaque_bitmap(index, name, picture, STORED_BITS);
}

// 1: the quiet world, a blue planet in the light of its sun, with its small moon.
std::vector<Layer> quiet_world()
{
    return {stars(101, 0.35f), nebula(200, 120, 420, 260, rgb(0.3f, 0.4f, 0.9f), rgb(0.1f, 0.1f, 0.4f), 5, 0.35f),
            planet(700, 420, 330, rgb(0.05f, 0.2f, 0.55f), rgb(0.25f, 0.5f, 0.2f), -0.8f, -0.45f, 12),
            planet(260, 110, 34, rgb(0.45f, 0.43f, 0.4f), rgb(0.7f, 0.68f, 0.62f), -0.8f, -0.45f, 31)};
}

// 2: the swarm comes through a red rift in space.
std::vector<Layer> swarm_arrives()
{
    std::vector<Layer> layers = {stars(202, 0.3f),
                                 nebula(512, 190, 460, 200, rgb(1.0f, 0.35f, 0.3f), rgb(0.35f, 0.05f, 0.4f), 8, 0.9f)};
    for (int i = 0; i < 14; ++i) {
        const float t = hash01(i, 2, 77);
        const float scale = 0.9f + 2.4f * t;
        layers.push_back(alien_at(i % 3, hash01(i, 3, 77), 512 + (hash01(i, 4, 77) - 0.5f) * 900 * t,
                                  190 + (hash01(i, 5, 77) - 0.5f) * 260 * t, scale));
    }
    return layers;
}

// 3: the attack: saucers above the planet, their beams striking the cities below.
std::vector<Layer> attack()
{
    std::vector<Layer> layers = {stars(303, 0.25f),
                                 planet(512, 1500, 1260, rgb(0.03f, 0.1f, 0.3f), rgb(0.15f, 0.3f, 0.15f), -0.2f, -1.0f, 44)};
    for (int i = 0; i < 5; ++i) {
        const float ax = 160 + i * 175 + 30 * std::sin(i * 2.1f), ay = 70 + 40 * hash01(i, 1, 5);
        const float bx = ax + 60 * std::sin(i * 1.3f), by = 300 + 12 * hash01(i, 9, 5);
        layers.push_back([=](float x, float y) {
            const float d = segment_distance({x, y}, {ax, ay + 12}, {bx, by});
            const float burn = length(x - bx, (y - by) * 2.5f);
            Rgba c = mix(rgb(1, 0.3f, 0.2f), rgb(1, 0.95f, 0.8f), clamp01(1.6f - d));
            c.a = clamp01(1.5f - d * 0.35f) + clamp01(1 - burn / 40) * 0.9f;
            if (burn < 40) c = mix(c, rgb(1, 0.6f, 0.15f), 1 - burn / 40);
            return c;
        });
        layers.push_back(alien_at(1, i / 5.0f, ax, ay, 2.2f));
    }
    return layers;
}

// The base's towers against the dusk: blocks of varied width and height with lit windows.
Rgba base_towers(float x, float y)
{
    const float hills = 300 + 30 * std::sin(x / 90) + 18 * fractal_noise(x / 40, 0, 3, 3);
    const int slot = static_cast<int>(std::floor(x / 120));
    const float in_slot = x - slot * 120.0f;
    const float width = 18 + 34 * hash01(slot, 1, 6);
    const float top = 215 + 70 * hash01(slot, 2, 6);
    const bool tower = in_slot > 30 && in_slot < 30 + width && y > top;
    if (y < hills && !tower) return Rgba{};
    if (tower) {
        const float wx = std::fmod(in_slot - 30, 8.0f), wy = std::fmod(y - top, 11.0f);
        const bool window = wx > 3 && wx < 6 && wy > 4 && wy < 8 && hash01(int(in_slot / 8), int((y - top) / 11), slot) > 0.3f;
        if (window) return rgb(1, 0.8f, 0.45f);
    }
    return rgb(0.03f, 0.02f, 0.05f);
}

// Smoke billowing from the pad under the climbing ship, lit orange by its flame.
Rgba launch_smoke(float x, float y)
{
    const float dx = (x - 512) / 260, dy = (y - 384) / 90;
    const float fall = clamp01(1 - length(dx, dy));
    if (fall <= 0) return {};
    const float n = fractal_noise(x / 28, y / 22, 17, 4);
    const float density = clamp01((n - 0.35f) * 2.5f) * std::pow(fall, 0.7f);
    const float glow = std::exp(-length((x - 512) / 70, (y - 360) / 50));
    Rgba c = mix(rgb(0.25f, 0.2f, 0.25f), rgb(1.0f, 0.65f, 0.3f), glow);
    c.a = density * 0.95f;
    return c;
}

// 4: the launch: the ship climbs on its flame from the base in the hills at dusk.
std::vector<Layer> launch()
{
    return {[](float, float y) { return mix(rgb(0.04f, 0.02f, 0.12f), rgb(0.75f, 0.3f, 0.2f), std::pow(clamp01(y / 384), 2.5f)); },
            stars(404, 0.2f), base_towers, ship_at(0.0f, 512, 170, 3.2f, 1.0f), launch_smoke};
}

// 5: into battle: the ship banks towards the swarm ahead, stars streaking past.
std::vector<Layer> into_battle()
{
    std::vector<Layer> layers = {
        [](float x, float y) {
            const Rgba s = star_field(x, y * 0.25f, 505, 0.3f);
            return Rgba{s.r, s.g, s.b, s.a * 0.9f};
        },
        nebula(620, 250, 520, 300, rgb(0.3f, 0.9f, 0.8f), rgb(0.1f, 0.2f, 0.5f), 21, 0.5f)};
    for (int i = 0; i < 9; ++i)
        layers.push_back(alien_at(i % 3, hash01(i, 1, 9), 300 + i * 60 + 40 * std::sin(i * 1.7f),
                                  130 + 60 * hash01(i, 2, 9), 0.8f + 0.3f * hash01(i, 3, 9)));
    layers.push_back(ship_at(-0.38f, 480, 560, 6.0f, 0.9f));
    return layers;
}

}  // namespace

void build_opening_pictures(Workshop& shop)
{
    paint_scene(shop, OBJ_OPENING_FIRST + 1, "opening_world", STRIP_HEIGHT, quiet_world());
    paint_scene(shop, OBJ_OPENING_FIRST + 2, "opening_swarm", STRIP_HEIGHT, swarm_arrives());
    paint_scene(shop, OBJ_OPENING_FIRST + 3, "opening_attack", STRIP_HEIGHT, attack());
    paint_scene(shop, OBJ_OPENING_FIRST + 4, "opening_launch", STRIP_HEIGHT, launch());
    paint_scene(shop, OBJ_OPENING_FIRST + 0, "opening_battle", FULL_HEIGHT, into_battle());
}

}  // namespace vexmoor::databuild
