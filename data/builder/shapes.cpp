// shapes.cpp -- geometry, noise and star-field helpers for the shaders.
#include "shapes.h"

#include <algorithm>
#include <cstdint>

namespace vexmoor::databuild {

// Stateless helpers evaluated point by point: distance and containment for outlines, layered
// noise, sphere shading and stars. The noise builds upwards, with hash01 giving lattice values,
// value_noise blending four of them and fractal_noise summing scaled copies of that. star_field
// takes each star's place, size and tint straight from hash01. Results depend on the arguments
// alone, so a seed always repeats its picture.
float segment_distance(Vec2 p, Vec2 a, Vec2 b)
{
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float wx = p.x - a.x, wy = p.y - a.y;
    const float len2 = vx * vx + vy * vy;
    // Clamping the projection keeps the nearest point between a and b; when both coincide, t is 0
    // and the distance is to a.
    const float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return length(wx - t * vx, wy - t * vy);
}

bool inside_polygon(Vec2 p, const std::vector<Vec2>& polygon)
{
    bool inside = false;
    // Starting j at the last vertex includes the closing edge. For an empty polygon j wraps round,
    // but the loop never runs and the result is false.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i], b = polygon[j];
        // The two y tests differ only if the edge crosses p's height, so a horizontal edge is
        // skipped before the division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

float hash01(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result stays just below 1.
    return (h & 0xFFFFFF) / float(0x1000000);
}

float value_noise(float x, float y, int seed)
{
    // floor, unlike a plain cast, keeps negative cells continuous: x = -0.3 gives ix = -1 and fx =
    // 0.7.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // The curve is flat at 0 and 1, which hides creases at cell borders; 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float fractal_noise(float x, float y, int seed, int octaves)
{
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value_noise(x, y, seed + i * 31) * amplitude;
        total += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes, 0.875 for three octaves, keeps the range at 0..1; octaves
    // must be at least 1.
    return sum / total;
}

float sphere_z(float x, float y, float cx, float cy, float r)
{
    const float dx = (x - cx) / r, dy = (y - cy) / r;
    const float d2 = dx * dx + dy * dy;
    return d2 < 1 ? std::sqrt(1 - d2) : -1;
}

float sphere_light(float x, float y, float cx, float cy, float r, float lx, float ly, float lz)
{
    const float z = sphere_z(x, y, cx, cy, r);
    if (z < 0) return 0;
    const float n = length(length(lx, ly), lz);
    return std::max(0.0f, ((x - cx) / r * lx + (y - cy) / r * ly + z * lz) / n);
}

Rgba star_field(float x, float y, int seed, float density)
{
    constexpr float cell = 16;
    const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
    Rgba out{0, 0, 0, 0};
    // Neighbouring cells are searched too, because a star near a border shines across it.
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // density is roughly the share of cells that hold a star: 0.1 keeps about one in ten.
            if (hash01(gx, gy, seed) > density) continue;
            const float sx = (gx + hash01(gx, gy, seed + 1)) * cell, sy = (gy + hash01(gx, gy, seed + 2)) * cell;
            const float size = hash01(gx, gy, seed + 3);
            const float bright = 0.3f + 0.7f * size * size;
            // The cube keeps most stars small: size 0.5 gives a radius of about 0.66, size 1 gives
            // 1.8.
            const float radius = 0.5f + 1.3f * size * size * size;
            const float d = length(x - sx, y - sy);
            const float core = d < radius ? bright : bright * 0.35f * std::exp(-(d - radius) * 1.2f);
            const float tint = hash01(gx, gy, seed + 4);
            const Rgba colour = tint < 0.3f ? rgb(1.0f, 0.85f, 0.7f) : tint < 0.6f ? rgb(0.75f, 0.85f, 1.0f) : rgb(1, 1, 1);
            out.r = std::max(out.r, colour.r * core);
            out.g = std::max(out.g, colour.g * core);
            out.b = std::max(out.b, colour.b * core);
        }
    }
    out.a = std::max({out.r, out.g, out.b});
    // Brightness moves into alpha, so colour times alpha gives back the sum over black: (0.6, 0.3,
    // 0.3) becomes (1, 0.5, 0.5) at alpha 0.6.
    if (out.a > 0) out = {out.r / out.a, out.g / out.a, out.b / out.a, out.a};
    return out;
}

}  // namespace vexmoor::databuild
