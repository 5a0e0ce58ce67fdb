// star_pictures.cpp -- the pictures that sometimes pass in place of a background star: three planets,
// a ringed planet, a spiral galaxy and a nebula.
#include <algorithm>
#include <cmath>

#include "data/demo_objects.h"
#include "shapes.h"
#include "star_pictures.h"

namespace vexmoor::databuild {

namespace {

struct PlanetLook {
    Rgba dark, light;   // surface colours mixed by the surface noise
    Rgba atmosphere;    // colour of the thin halo on the lit edge
    float banding;      // 0: continents, 1: gas-giant bands
    int seed;
};

// A lit sphere of radius r at (c, c) with a noisy surface and an atmosphere on its lit edge.
Rgba planet_pixel(const PlanetLook& look, float r, float c, float x, float y)
{
    const float z = sphere_z(x, y, c, c, r);
    const float halo_d = length(x - c, y - c) / r;
    if (z < 0) {
        if (halo_d > 1.08f) return {};
        Rgba h = look.atmosphere;
        h.a = (1.08f - halo_d) / 0.08f * clamp01(0.5f - (x - c + y - c) / (2 * r));
        return h;
    }
    const float light = sphere_light(x, y, c, c, r, -0.6f, -0.55f, 0.6f);
    const float u = (x - c) / r, v = (y - c) / r;
    const float n = look.banding > 0
                        ? 0.5f + 0.5f * std::sin(v * 9 + 3 * fractal_noise(u * 3, v * 3, look.seed, 3))
                        : smoothstep(0.45f, 0.55f, fractal_noise(u * 2.5f / (0.4f + z), v * 2.5f / (0.4f + z), look.seed, 4));
    Rgba surface = mix(look.dark, look.light, n);
    surface = scaled(surface, 0.08f + 0.95f * light);
    surface = mix(surface, look.atmosphere, (1 - z) * 0.5f * light);
    return surface;
}

// A planet tilted inside a ring; the ring passes in front below the planet's middle and behind above it.
Rgba ringed_pixel(float x, float y)
{
    const float cx = 36, cy = 22, r = 13;
    const float rx = (x - cx), ry = (y - cy) / 0.32f + (x - cx) * 0.35f;
    const float ring_d = length(rx, ry);
    const bool on_ring = ring_d > 18 && ring_d < 33 && std::fmod(ring_d, 4.0f) > 0.6f;
    Rgba ring = mix(rgb(0.55f, 0.45f, 0.3f), rgb(0.95f, 0.85f, 0.65f), clamp01((33 - ring_d) / 15));
    ring.a = 0.9f;
    const PlanetLook look{rgb(0.6f, 0.4f, 0.2f), rgb(0.95f, 0.8f, 0.5f), rgb(1, 0.9f, 0.6f), 1, 7};
    const Rgba planet = planet_pixel(look, r, 0, x - cx, y - cy);
    const bool ring_in_front = ry > 0;
    if (on_ring && (ring_in_front || planet.a <= 0)) return ring;
    return planet;
}

Rgba galaxy_pixel(float x, float y)
{
    const float cx = 32, cy = 24;
    const float dx = (x - cx) / 30, dy = (y - cy) / 18;
    const float r = length(dx, dy);
    if (r > 1) return {};
    const float angle = std::atan2(dy, dx);
    const float arms = 0.5f + 0.5f * std::cos(2 * angle - std::log(r + 0.05f) * 5);
    const float dust = fractal_noise(x * 0.25f, y * 0.25f, 91, 3);
    const float bright = std::exp(-r * 5) * 1.3f + arms * arms * (1 - r) * 0.7f * (0.6f + 0.6f * dust);
    Rgba c = mix(rgb(0.5f, 0.6f, 1.0f), rgb(1.0f, 0.9f, 0.75f), std::exp(-r * 4));
    c.a = clamp01(bright);
    return c;
}

// A glowing cloud of gas, pink where it is thick and blue at its fringes, with young stars inside.
Rgba nebula_pixel(float x, float y)
{
    const float cx = 40, cy = 32;
    const float fall = smoothstep(1.0f, 0.25f, length((x - cx) / 40, (y - cy) / 32));
    const float n = fractal_noise(x * 0.06f, y * 0.06f, 53, 5);
    const float glow = std::pow(clamp01((n - 0.32f) * 2.4f) * fall, 1.3f);
    const float hue = fractal_noise(x * 0.04f + 9, y * 0.04f, 77, 3);
    Rgba c = mix(rgb(0.35f, 0.55f, 1.0f), rgb(1.0f, 0.35f, 0.7f), smoothstep(0.35f, 0.65f, hue));
    c = mix(c, rgb(1.0f, 0.9f, 0.95f), smoothstep(0.6f, 1.0f, glow));
    float bright = glow * 1.1f;
    const Vec2 young[] = {{31, 27}, {49, 36}, {40, 41}, {25, 38}};
    for (const Vec2 star : young) {
        const float d = length(x - star.x, y - star.y);
        const float cross = std::exp(-std::min(std::abs(x - star.x), std::abs(y - star.y)) * 2.5f) * std::exp(-d * 0.45f);
        const float point = std::max(std::exp(-d * d * 0.8f), cross * 0.8f);
        if (point > bright) c = mix(c, rgb(0.9f, 0.95f, 1.0f), point);
        bright = std::max(bright, point);
    }
    return {c.r, c.g, c.b, clamp01(bright)};
}

void add_planet(Workshop& shop, int index, const char* name, int size, const PlanetLook& look)
{
    Canvas picture(size, size);
    const float c = size / 2.0f, r = size / 2.0f * 0.9f;
    picture.paint([&](float x, float y) { return planet_pixel(look, r, c, x, y); });
    shop.add_masked_bitmap(index, name, picture);
}

}  // namespace

void build_star_pictures(Workshop& shop)
{
    add_planet(shop, OBJ_STAR_PICTURE_FIRST + 0, "planet_red", 40,
               {rgb(0.45f, 0.15f, 0.08f), rgb(0.9f, 0.5f, 0.3f), rgb(1, 0.6f, 0.4f), 0, 11});
    add_planet(shop, OBJ_STAR_PICTURE_FIRST + 1, "planet_giant", 60,
               {rgb(0.2f, 0.35f, 0.6f), rgb(0.7f, 0.85f, 0.95f), rgb(0.6f, 0.8f, 1), 1, 23});
    add_planet(shop, OBJ_STAR_PICTURE_FIRST + 2, "planet_ocean", 32,
               {rgb(0.05f, 0.2f, 0.5f), rgb(0.3f, 0.6f, 0.25f), rgb(0.5f, 0.8f, 1), 0, 37});
    Canvas ringed(72, 44);
    ringed.paint(ringed_pixel);
    shop.add_masked_bitmap(OBJ_STAR_PICTURE_FIRST + 3, "planet_ringed", ringed);
    Canvas galaxy(64, 48);
    galaxy.paint(galaxy_pixel);
    shop.add_masked_bitmap(OBJ_STAR_PICTURE_FIRST + 4, "galaxy", galaxy, 10);
    Canvas nebula(80, 64);
    nebula.paint(nebula_pixel);
    shop.add_masked_bitmap(OBJ_STAR_PICTURE_FIRST + 5, "nebula", nebula, 14);
}

}  // namespace vexmoor::databuild
