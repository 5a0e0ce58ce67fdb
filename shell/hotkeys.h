// hotkeys.h -- what the hotkeys show the shell's other files: the keys they follow as down, put right after
// the keys came up unheard.
#pragma once

namespace vexmoor {

// The hotkeys follow which keys are down from the X key events; a release that reached no window of the
// game (the focus was elsewhere, or the windows changed with the mode) never came. Forgets every key not
// down in keymap (XQueryKeymap's 32 bytes), every key when keymap is null.
void forget_keys_up(const char* keymap);
// Whether the X key code is down in keymap (XQueryKeymap's 32 bytes, a bit per key code).
inline bool keymap_has(const char* keymap, int code) { return (keymap[code / 8] >> (code % 8)) & 1; }

}  // namespace vexmoor
