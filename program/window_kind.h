// window_kind.h -- switching the game between the library's fullscreen and windowed drivers at the same
// size while it runs (Alt+Enter, F11, the settings screen).
#pragma once

namespace vexmoor {

// True when the game runs in the fullscreen driver now.
bool fullscreen_now();
// Sets the game's mode anew in the fullscreen (true) or windowed driver at the same size and depth and
// rebuilds the strategy's video pages. True when it runs in the kind asked for; when the other driver
// cannot be set the game stays as it was and says so on the screen for a moment.
// A mode that was set anew is remembered for the next start. When neither mode can be set again the
// process ends with a message, as at start-up.
bool set_fullscreen(bool fullscreen);
// The window's size in pictures, 1 .. WINDOW_SCALE_MAX (0: the default for the desktop), kept in settings;
// in a window the mode is set anew at that size (cut to the largest that fits the desktop), as
// set_fullscreen does. True unless the mode could not be set (the game then stays as it was, with a note).
bool set_window_scale(int scale);
// Alt+Enter and F11: the other kind, or a note on the screen saying why not. True: the mode was set anew
// (the old one again after a failure), so the screen must be drawn whole.
bool toggle_fullscreen();

}  // namespace vexmoor
