// canvas.cpp -- supersampled painting and flattening of the builder's pictures.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace vexmoor::databuild {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float x)
{
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Rgba mix(Rgba from, Rgba to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Rgba scaled(Rgba colour, float k) { return {colour.r * k, colour.g * k, colour.b * k, colour.a}; }

Rgba over(Rgba top, Rgba bottom)
{
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) return {};
    const float kb = bottom.a * (1 - top.a);
    return {(top.r * top.a + bottom.r * kb) / a, (top.g * top.a + bottom.g * kb) / a,
            (top.b * top.a + bottom.b * kb) / a, a};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

void Canvas::paint(const Shader& shader, int samples) { paint_area(shader, 0, 0, width_, height_, samples); }

namespace {

// The average of samples x samples shader values inside one pixel, accumulated premultiplied.
Rgba sample_pixel(const Shader& shader, int x, int y, int samples)
{
    float r = 0, g = 0, b = 0, a = 0;
    for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
            const Rgba c = shader(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples);
            const float ca = clamp01(c.a);
            r += c.r * ca;
            g += c.g * ca;
            b += c.b * ca;
            a += ca;
        }
    }
    if (a <= 0) return {};
    return {r / a, g / a, b / a, a / (samples * samples)};
}

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); }

// At 15 and 16 bits a colour with red and blue at 248 or more and green below 8 packs to the mask colour,
// and one with green at 252 or more and red and blue below 8 to the pure green the game keys its glow on.
Rgb8 off_key_colours(Rgb8 p)
{
    if (p.r >= 248 && p.b >= 248 && p.g < 8) p.g = 8;
    if (p.g >= 248 && p.r < 8 && p.b < 8) p.r = 8;
    return p;
}

}  // namespace

void Canvas::paint_area(const Shader& shader, int x0, int y0, int x1, int y1, int samples)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgba c = sample_pixel(shader, x, y, samples);
            if (c.a > 0) set(x, y, over(c, at(x, y)));
        }
    }
}

void Canvas::add_rim(Rgba colour)
{
    auto solid = [this](int x, int y) { return x >= 0 && y >= 0 && x < width_ && y < height_ && at(x, y).a >= 0.5f; };
    std::vector<std::size_t> rim;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (!solid(x, y) && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                rim.push_back(static_cast<std::size_t>(y) * width_ + x);
    for (std::size_t i : rim) pixels_[i] = colour;
}

std::vector<Rgb8> Canvas::flatten_opaque() const
{
    std::vector<Rgb8> out(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba c = pixels_[i];
        out[i] = off_key_colours({to_byte(c.r * c.a), to_byte(c.g * c.a), to_byte(c.b * c.a)});
    }
    return out;
}

std::vector<Rgb8> Canvas::flatten_masked() const
{
    std::vector<Rgb8> out(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba c = pixels_[i];
        if (c.a < 0.5f) {
            out[i] = {255, 0, 255};
            continue;
        }
        Rgb8 p{to_byte(c.r * c.a), to_byte(c.g * c.a), to_byte(c.b * c.a)};
        // At 15 and 16 bits anything with red and blue at 248 or more and green below 8 packs to the mask.
        out[i] = off_key_colours(p);
    }
    return out;
}

std::vector<Rgb8> Canvas::flatten_glow(int threshold) const
{
    std::vector<Rgb8> out(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba c = pixels_[i];
        const Rgb8 p{to_byte(c.r * c.a), to_byte(c.g * c.a), to_byte(c.b * c.a)};
        if (std::max({p.r, p.g, p.b}) < threshold) out[i] = {255, 0, 255};
        else out[i] = off_key_colours(p);
    }
    return out;
}

}  // namespace vexmoor::databuild
