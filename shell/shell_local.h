// shell_local.h -- what the shell's own files share: the display lock the library's input thread takes too,
// the way out that the close button and the quit signals both take, and the frame pacer's steps.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "shell/shell.h"

namespace vexmoor {

// Holds the display lock while it lives, as long as a screen exists (not in text mode, before the first
// mode or after the last). On X11 the library's input thread holds the same lock while it reads events
// from the display connection and adds keys to the key buffer (acquire_bitmap(screen) takes it). While the
// picture is scaled the lock is the display's, not the picture's (a memory bitmap has none).
class DisplayLock {
public:
    DisplayLock() : held_(display_bitmap()) { if (held_) acquire_bitmap(held_); }
    ~DisplayLock() { if (held_) release_bitmap(held_); }
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    BITMAP* held_;
};

// The hotkeys follow which keys are down from the X key events; a release that reached no window of the
// game (the focus was elsewhere, or the windows changed with the mode) never came. Forgets every key not
// down in keymap (XQueryKeymap's 32 bytes), every key when keymap is null.
void forget_keys_up(const char* keymap);
// Whether the X key code is down in keymap (XQueryKeymap's 32 bytes, a bit per key code).
inline bool keymap_has(const char* keymap, int code) { return (keymap[code / 8] >> (code % 8)) & 1; }

// What the close button does: sets close_requested and queues an Escape, which ends whatever dialog is
// up. Safe in the library's input and timer contexts, not in a signal handler.
void request_close();

// The frame pacer's due times, in nanoseconds of the monotonic clock.
struct FrameSteps {
    std::int64_t period;  // between two frames, above 0
    std::int64_t due;     // when the next frame may be shown; 0 before the first
};
// When the frame asked for at now may be shown (now, or its due time when that is later), moving the due
// time one period on. The first frame, or one more than a period past its due time, is shown at once and
// the steps start afresh from it.
std::int64_t next_frame_time(FrameSteps* steps, std::int64_t now);

}  // namespace vexmoor
