// files.h -- writers for the plain files the data file is packed from: BMP pictures, WAV samples.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace vexmoor::databuild {

// 256 colours with components on the library's 0..63 scale.
using Palette = std::array<Rgb8, 256>;

// Writes a 24-bit BMP of width x height pixels, rows top to bottom in pixels. False on a write error.
bool write_bmp24(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels);

// Writes an 8-bit BMP with the given palette (0..63 components, stored scaled to 0..255).
bool write_bmp8(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indexes,
                const Palette& palette);

// Writes a 16-bit mono WAV at the given rate.
bool write_wav16(const std::string& path, int rate, const std::vector<std::int16_t>& samples);

// Writes raw bytes (a MIDI file, a text).
bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vexmoor::databuild
