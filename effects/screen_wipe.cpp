// screen_wipe.cpp -- stand-in until the wipe scripts land: waits for the beat like the real wipe, then
// blacks out the screen at once.
#include <allegro.h>

#include "effects/effects.h"

namespace vexmoor {

int run_screen_wipe(int beat)
{
    while (midi_pos < beat) {
        if (keypressed()) return -1;
        poll_joystick();
        if (joy[0].button[0].b || joy[0].button[1].b) return -1;
        rest(1);
    }
    if (keypressed()) return -1;
    clear_bitmap(screen);
    return 0;
}

}  // namespace vexmoor
