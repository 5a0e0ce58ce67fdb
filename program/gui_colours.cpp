// gui_colours.cpp -- the start-up palette entries and GUI colours used by the mode selector and dialogs.
// Built on the Allegro 4 game library.
#include "program/gui_colours.h"
#include "shell/shell.h"

namespace vexmoor {

void setup_gui_colours()
{
    RGB black = {0, 0, 0, 0};
    RGB grey = {48, 48, 48, 0};
    RGB white = {63, 63, 63, 0};
    set_color(0, &black);
    set_color(16, &black);
    set_color(1, &grey);
    set_color(255, &white);
    gui_fg_color = palette_color[0];
    gui_bg_color = palette_color[1];
}

}  // namespace vexmoor
