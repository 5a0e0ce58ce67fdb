// pause.h -- pausing play: the pause keys, stopping and restarting play, the pause itself.
#pragma once

namespace vexmoor {

// Tracks the pause keys (P and Pause) between frames, so that a held key toggles once.
struct PauseKeys {
    bool held = false;
};

// True when play should pause now: a pause key went down, or the window lost the focus.
bool pause_requested(PauseKeys* keys);
// Stops play: no world ticks (so the world's clock stands still too), no frame rate counted, a silent
// engine, game.paused set.
void begin_pause();
// Restarts play where it stopped: the ticks counted while paused are dropped (no catch-up), the frame
// rate and the engine's sound resume.
void end_pause();
enum class PauseStep { STAY, RESUME, ABANDON };
// One look at the key array, as last polled, while paused: Escape (or the window's close button)
// abandons the game, a pause key resumes play, anything else stays paused.
PauseStep pause_frame(PauseKeys* keys);
// The pause itself: one frame with the pause banner, then waiting until a pause key is pressed again
// (false) or the game is abandoned (true).
bool run_pause(PauseKeys* keys);
// Draws the pause's frame with its banner again, after a hotkey's action set the mode anew or covered
// the screen (run_hotkeys returned true).
void redraw_pause();

}  // namespace vexmoor
