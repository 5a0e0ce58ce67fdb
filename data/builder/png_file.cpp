// png_file.cpp -- PNG output of a canvas through libpng's simplified interface.
#include "png_file.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vexmoor::databuild {

namespace {

// Flattens the canvas into one tightly packed byte buffer and passes it to libpng in a single
// call. The size and format set in the image header must match that buffer, since libpng reads it
// by them. Channels are clamped before rounding, so 0.5 becomes 128 and 1.7 becomes 255.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); }

// Rows top to bottom, four bytes a pixel: red, green, blue, alpha.
std::vector<std::uint8_t> rgba_bytes(const Canvas& picture)
{
    std::vector<std::uint8_t> bytes;
    // Widening the first factor keeps the whole product out of int arithmetic.
    bytes.reserve(static_cast<std::size_t>(picture.width()) * picture.height() * 4);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgba c = picture.at(x, y);
            bytes.insert(bytes.end(), {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)});
        }
    }
    return bytes;
}

}  // namespace

bool write_png_rgba(const std::string& path, const Canvas& picture)
{
    const std::vector<std::uint8_t> bytes = rgba_bytes(picture);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGBA;
    // The zeros mean no conversion to 8 bits and rows without padding; the null means no colour
    // map.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    // A failed write can leave a partial file.
    if (!written) std::remove(path.c_str());
    return written;
}

}  // namespace vexmoor::databuild
