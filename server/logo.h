// logo.h -- the game's logo as a PNG file, built into the server so that it needs no files beside it.
#pragma once

#include <string_view>

namespace vexmoor::scores {

std::string_view logo_png();

}  // namespace vexmoor::scores
