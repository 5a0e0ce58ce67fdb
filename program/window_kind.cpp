// window_kind.cpp -- switching the game between the library's fullscreen and windowed drivers at the same
// size while it runs.
// Built on the Allegro 4 game library.
#include "program/window_kind.h"

#include "present/present.h"
#include "shell/shell.h"

namespace vexmoor {

bool fullscreen_now() { return is_windowed_mode() == FALSE; }

bool set_fullscreen(bool fullscreen)
{
    if (fullscreen == fullscreen_now()) return true;
    show_screen_note("Switching between fullscreen and a window is not built yet", 2000);
    return false;
}

}  // namespace vexmoor
