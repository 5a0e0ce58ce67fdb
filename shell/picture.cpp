// picture.cpp -- the size of the game's picture, the screen's own unless the presenter shows the picture
// scaled on a display of another size, and the library's own screen while a picture stands in for it.
// Built on the Allegro 4 game library.
#include "shell/shell.h"

namespace vexmoor {

namespace {

BITMAP* scaled_picture = nullptr;  // the picture every screen draws on while it is scaled, else null
BITMAP* display = nullptr;         // the library's screen while scaled_picture is set

}  // namespace

int picture_w()
{
    if (scaled_picture) return scaled_picture->w;
    return gfx_driver ? gfx_driver->w : 0;
}

int picture_h()
{
    if (scaled_picture) return scaled_picture->h;
    return gfx_driver ? gfx_driver->h : 0;
}

void set_scaled_picture(BITMAP* picture, BITMAP* display_screen)
{
    scaled_picture = picture;
    display = picture ? display_screen : nullptr;
}

BITMAP* display_bitmap() { return display ? display : screen; }

}  // namespace vexmoor
