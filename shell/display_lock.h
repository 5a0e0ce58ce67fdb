// display_lock.h -- the display lock, which the library's input thread takes too, held by the shell's files
// while they change what that thread reads; only shell/ and its tests include this.
#pragma once

#include <allegro.h>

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

}  // namespace vexmoor
