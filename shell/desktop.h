// desktop.h -- what a player expects of a window on a desktop: the close button quits through the normal
// shutdown (so the high-score file is written), and losing the keyboard focus pauses play.
#pragma once

#include <atomic>

namespace vexmoor {

// Set by the window's close button. Every screen that waits for the player treats it as the way out:
// the dialogs and the title screen as Escape, play as abandoning the game, the name entry as Enter.
extern std::atomic<int> close_requested;
// Set when the window loses the keyboard focus; the game loop takes it (exchange with 0) and pauses.
extern std::atomic<int> focus_lost;

// Hooks the close button and the focus switch. Call once the first graphics mode is set.
void install_desktop_hooks();

}  // namespace vexmoor
