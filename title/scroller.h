// scroller.h -- the welcome text scrolling along the bottom of the title screen: the strip moves left by
// blitting onto itself and only the character entering at the right edge is drawn.
#pragma once

#include <allegro.h>

#include "present/present.h"

namespace vexmoor {

// The welcome text scrolling along the bottom edge, one character entering at a time.
struct Scroller {
    char glyph[2];       // the character entering at the right edge
    int glyph_width;     // its width in the title font
    int glyph_shown;     // pixels of it already in view
    int glyph_index;     // its index in scroller_text
    int scroll_pending;  // pixels the strip still has to move
};

constexpr int SCROLLER_HEIGHT = 24;

void reset_scroller();  // a zero-width space before the first character
// Moves strip left by scroll_pending pixels and draws the characters entering at the right edge.
void scroll_strip(BITMAP* strip);
// The whole scroller step of a frame: scroll the strip, copy it to the bottom of target, record it.
void draw_scroller(BITMAP* target, BITMAP* strip, DirtyList* list);

}  // namespace vexmoor
