// key_repeat.cpp -- a key held down stays down for the game while the X server repeats it.
//
// By default the X server reports each repeat of a held key as a release followed by a press with the same
// time stamp. The library drops such a release only when it reads the press in the same batch of events,
// and on a busy machine a batch can end between the two: the game then sees the key up until the next
// batch (a held arrow key stutters; play ends while Escape is still held, and the title, once its logo
// stands, takes the repeats of that Escape for a new one and quits). With XKB's detectable auto-repeat
// the server sends a held key's repeats as presses alone, and a release only when the key comes up.
#include <allegro.h>
#include <xalleg.h>

#include <X11/XKBlib.h>

#include "shell/shell.h"
#include "shell/display_lock.h"

namespace vexmoor {

bool keep_held_keys_held()
{
    if (!_xwin.display) return false;
    DisplayLock lock;  // the library's input thread reads the same connection
    Bool supported = False;
    XkbSetDetectableAutoRepeat(_xwin.display, True, &supported);
    return supported;
}

}  // namespace vexmoor
