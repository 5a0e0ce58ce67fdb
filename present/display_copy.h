// display_copy.h -- the picture's 15- or 16-bit pixels converted and enlarged onto a 32-bit display in one
// pass, for the scaled picture's copies.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace vexmoor {

// Makes the table that turns every pixel value of a picture of picture_depth (15 or 16) into the 32-bit
// display's format, as the library's own conversion for the X server does, a 32-bit band of rows of the
// display's width where the converted pixels are made, and a copy of what the display shows of the
// picture (picture_w x picture_h); false for another depth or without memory. Once per mode: it
// allocates. Only while the library's screen is of 32 bits: the library keeps the tables of its
// conversion in one place, which its own screen uses while that is of another depth than the X server's.
bool begin_display_conversion(int picture_depth, int display_w, int display_h, int picture_w, int picture_h);
void end_display_conversion();
// True when copy_converted can bring source onto surface: the table is made for source's depth and
// surface is of 32 bits.
bool display_conversion_for(const BITMAP* source, const BITMAP* surface);
// Brings the w x h pixels at (sx, sy) of source onto surface at (dx, dy), each pixel turned into the
// display's format and enlarged to scale x scale display pixels, in one pass, then copied onto surface (an
// image update of the X server for every run of up to 32 display rows); clipped to both bitmaps, where an
// enlarged pixel that the surface's edge would cut is left out (a whole scale always lands inside the
// display). Nothing at a scale above 32. The caller holds the display lock.
// onto_display: surface is the display itself and source a bitmap of the picture's size placed at a whole
// scale (the picture, or the follower's copy of it), so that the copy of what the display shows is kept:
// once a copy of the whole picture went so, a row that the display already shows as source holds it is
// left as it is. A copy with onto_display false (a page, a stretched picture) forgets what the display
// shows until the next whole copy.
void copy_converted(BITMAP* source, BITMAP* surface, int sx, int sy, int w, int h, int dx, int dy, int scale,
                    bool onto_display = false);
// The display was drawn on otherwise (cleared, the picture placed anew): the next copies bring every row.
void forget_shown_picture();
// The table of begin_display_conversion: a picture pixel's value in the display's format, for a copy of
// its own (the follower's, which scales without the library). Null while there is none.
const std::uint32_t* display_colours();

}  // namespace vexmoor
