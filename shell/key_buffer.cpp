// key_buffer.cpp -- using the library's key buffer and key array from the game's thread without losing keys
// to the library's own input thread, which fills them.
//
// On X11 the library reads keys in a thread of its own, holding the display lock (the lock acquire_screen
// takes) while it adds a key to the buffer. The buffer has a guard counter that both that thread and
// clear_keybuf raise and lower without any lock of their own; when the two meet, the counter can stay
// raised, and from then on every key is dropped, for good. So the game empties and fills the buffer only
// while it holds the display lock too.
#include <allegro.h>

#include "shell/display_lock.h"

#include "shell/shell.h"

namespace vexmoor {

void clear_key_buffer()
{
    DisplayLock lock;
    clear_keybuf();
}

void queue_key(int key)
{
    DisplayLock lock;
    simulate_keypress(key);
}

int take_typed_keys(int* scancodes, int most, char* down)
{
    DisplayLock lock;
    int taken = 0;
    while (keypressed()) {
        int scancode = 0;
        ureadkey(&scancode);
        if (taken < most) scancodes[taken++] = scancode;
    }
    for (int k = 0; k < KEY_MAX; ++k) down[k] = key[k];
    return taken;
}

void give_input_a_turn() { rest(0); }  // yields the processor; no time is waited

}  // namespace vexmoor
