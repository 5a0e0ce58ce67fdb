// title_screen.cpp -- stand-in until the animated title lands: a plain screen that waits for a key.
#include <allegro.h>

#include "shell/shell.h"
#include "title/title.h"

namespace vexmoor {

bool title_screen()
{
    clear_bitmap(screen);
    textout_centre_ex(screen, font, "Vexmoor II", SCREEN_W / 2, SCREEN_H / 2 - 8, makecol(255, 255, 255), -1);
    textout_centre_ex(screen, font, "Press a key to play, Escape to quit", SCREEN_W / 2, SCREEN_H / 2 + 8,
                      makecol(160, 160, 160), -1);
    clear_keybuf();
    for (;;) {
        poll_joystick();
        if (joy[0].button[0].b || joy[0].button[1].b) return true;
        if (keypressed()) break;
        rest(5);
    }
    while (keypressed()) {
        if ((readkey() & 0xff) == 27) return false;
    }
    return true;
}

}  // namespace vexmoor
