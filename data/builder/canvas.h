// canvas.h -- the builder's drawing surface: a floating-point RGBA picture painted by supersampled
// shading functions, then flattened into the 24-bit pixels the data file stores.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vexmoor::databuild {

// A colour with straight (not premultiplied) alpha, every component 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
Rgba mix(Rgba from, Rgba to, float t);  // linear blend of every component, t 0..1
Rgba scaled(Rgba colour, float k);       // r, g, b times k, alpha kept
float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

// One pixel of a finished picture, 8 bits per component.
struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Gives the colour at a point of the picture, in pixel units with (0.5, 0.5) the centre of pixel (0, 0).
using Shader = std::function<Rgba(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba at(int x, int y) const { return pixels_[y * width_ + x]; }
    void set(int x, int y, Rgba colour) { pixels_[y * width_ + x] = colour; }

    // Paints the shader over the picture (source-over), averaging samples x samples points per pixel.
    void paint(const Shader& shader, int samples = 4);
    // The same, limited to the rectangle [x0, x1) x [y0, y1) (clipped to the picture).
    void paint_area(const Shader& shader, int x0, int y0, int x1, int y1, int samples = 4);

    // Puts a rim of the given colour on every see-through pixel (alpha below one half) that touches a
    // solid one at its side, so a masked picture keeps a clean dark edge against any background.
    void add_rim(Rgba colour);

    // Opaque pixels: the picture composited over black; colours that would read as the mask are nudged off it.
    std::vector<Rgb8> flatten_opaque() const;
    // Masked pixels for sprites: alpha below one half becomes the mask colour (255, 0, 255); the rest
    // is composited over black, and a colour that would read as the mask is nudged off it.
    std::vector<Rgb8> flatten_masked() const;
    // Masked pixels for glowing things seen against black space: composited over black, and whatever
    // ends up darker than threshold (0..255 in every component) becomes the mask colour.
    std::vector<Rgb8> flatten_glow(int threshold) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Source-over composition of straight-alpha colours.
Rgba over(Rgba top, Rgba bottom);

}  // namespace vexmoor::databuild
