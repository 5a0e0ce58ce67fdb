// icons.h -- the game's desktop icons: the ship with its exhaust flame and a soft glow on a clear
// background, drawn at each of the sizes the desktop asks for.
#pragma once

#include <array>
#include <string>

#include "canvas.h"

namespace vexmoor::databuild {

constexpr std::array<int, 6> ICON_SIZES = {16, 32, 48, 64, 128, 256};

// The icon at size x size pixels, straight alpha; the corners stay fully clear.
Canvas render_icon(int size);

// Writes vexmoor-<size>.png for every size into the existing folder dir. False, with a message in
// error, when a file cannot be written.
bool write_icons(const std::string& dir, std::string& error);

}  // namespace vexmoor::databuild
