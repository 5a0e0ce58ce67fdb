// screen_wipe.cpp -- the opening's screen wipes: black rectangles drawn straight onto the screen in time
// with the intro music, interrupted by any key or the window's close button.
// Built on the Allegro 4 game library.
#include <allegro.h>

#include "effects/effects.h"
#include "shell/shell.h"
#include "effects/wipe_interpreter.h"

namespace vexmoor {

namespace {

// The real world of a wipe: the library's music position, keyboard, first joystick, screen and clock.
class ScreenWipeTarget : public WipeTarget {
public:
    int music_beat() override { return midi_pos; }
    bool key_waiting() override { return keypressed() != 0 || close_requested; }  // the close button too
    bool joystick_button() override
    {
        poll_joystick();
        return joystick_button_down();
    }
    void idle() override { rest(0); }  // yields the processor; no clock is involved
    void fill_black(int x1, int y1, int x2, int y2) override { rectfill(screen, x1, y1, x2, y2, 0); }
    void pause(int milliseconds) override { rest(static_cast<unsigned int>(milliseconds)); }
};

}  // namespace

int run_screen_wipe(int beat)
{
    ScreenWipeTarget target;
    return run_wipe(beat, SCREEN_W, SCREEN_H, target);
}

}  // namespace vexmoor
