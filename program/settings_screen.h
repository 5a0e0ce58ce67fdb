// settings_screen.h -- the settings screen (F2 on the title and in the pause) and the mute key (M).
// Built on the Allegro 4 game library.
#pragma once

namespace vexmoor {

// F2: shows the settings over the screen until Escape, F2 or "Done", applying each change at once and
// writing them all to the configuration file as it closes. Returns once the keys that closed it are up,
// so that the screen below does not take them; true (the screen below must be drawn again).
bool open_settings_screen();

// M: mutes or unmutes all sound, says so on the screen for a moment and remembers it. False (nothing to
// draw again).
bool toggle_mute();

}  // namespace vexmoor
