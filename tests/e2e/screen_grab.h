// screen_grab.h -- a part of the X screen as 8-bit red, green and blue: what the harness's probe programs
// look at, whatever the screen's pixel format.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace e2e {

// A rectangle of the root window, written WxH+X+Y on the command lines of the probes.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Reads "WxH+X+Y"; false when the text is not one.
bool parse_area(const char* text, ScreenArea* area);

struct ScreenPicture {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgb;  // w * h * 3 bytes, rows top to bottom
};

// Reads the area of the root window into *picture (its storage is reused from one grab to the next).
// False when the server refuses, e.g. for an area that leaves the screen; *picture is then empty.
bool grab_screen(Display* display, const ScreenArea& area, ScreenPicture* picture);

// The whole root window.
bool grab_root(Display* display, ScreenPicture* picture);

}  // namespace e2e
