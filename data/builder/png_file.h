// png_file.h -- writes a finished picture as a PNG with its alpha channel, for the desktop icons.
#pragma once

#include <string>

#include "canvas.h"

namespace vexmoor::databuild {

// Writes the canvas as 8-bit RGBA with straight alpha. False (and nothing left behind) on a failure.
bool write_png_rgba(const std::string& path, const Canvas& picture);

}  // namespace vexmoor::databuild
