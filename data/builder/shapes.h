// shapes.h -- small geometry and noise helpers the builder's shaders are written with.
#pragma once

#include <cmath>
#include <vector>

#include "canvas.h"

namespace vexmoor::databuild {

constexpr float PI = 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
};

inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance from p to the segment a-b.
float segment_distance(Vec2 p, Vec2 a, Vec2 b);

// Even-odd test of p against a closed polygon.
bool inside_polygon(Vec2 p, const std::vector<Vec2>& polygon);

// Repeatable value noise in 0..1 at integer lattice points, smoothly interpolated in between.
float value_noise(float x, float y, int seed);
// Several octaves of value noise, 0..1.
float fractal_noise(float x, float y, int seed, int octaves);
// A repeatable pseudo-random number 0..1 for an integer pair.
float hash01(int x, int y, int seed);

// Light on a sphere of radius r centred at (cx, cy) seen from the front: the z of the surface normal,
// or a negative value outside. Used for planets, domes and orbs.
float sphere_z(float x, float y, float cx, float cy, float r);

// Shading of a sphere point by a light from (lx, ly, lz) (need not be normalised): 0..1.
float sphere_light(float x, float y, float cx, float cy, float r, float lx, float ly, float lz);

// A field of stars on black: a few bright ones with a small glow, many faint; seed picks the field.
Rgba star_field(float x, float y, int seed, float density);

}  // namespace vexmoor::databuild
