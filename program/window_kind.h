// window_kind.h -- switching the game between the library's fullscreen and windowed drivers at the same
// size while it runs (Alt+Enter, F11, the settings screen).
#pragma once

namespace vexmoor {

// True when the game runs in the fullscreen driver now.
bool fullscreen_now();
// Sets the game's mode anew in the fullscreen (true) or windowed driver at the same size and depth and
// rebuilds the strategy's video pages. True when it runs in the kind asked for; when the other driver
// cannot be set the game stays as it was and says so on the screen for a moment.
bool set_fullscreen(bool fullscreen);

}  // namespace vexmoor
