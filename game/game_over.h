// game_over.h -- the end of play: the GAME OVER box and the name entry after it.
#pragma once

namespace vexmoor {

// Presents frames until the last one lies on video page 0, then shows the screen itself.
void realign_pages();
// The last frame without frame rate, the GAME OVER box drifting over it until a key or joystick button,
// then the name entry for the high-score table.
void show_game_over();
// Draws the picture under the GAME OVER box again, after a hotkey's action set the mode anew or covered
// the screen (run_hotkeys returned true).
void redraw_game_over_box();

}  // namespace vexmoor
