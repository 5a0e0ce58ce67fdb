// scaled_display.h -- what the scaled picture shows the presenter: the picture brought over to the display
// whole, or by the rectangles of a list.
#pragma once

#include <allegro.h>

#include "present/present.h"

namespace vexmoor {

// While the picture is scaled: the whole picture brought to surface (the display, or the page of the
// display's size to be shown), or the rectangles of list onto the surface shown now. Nothing otherwise.
void show_picture_on(BITMAP* surface);
void show_picture_rects(const DirtyList& list);

}  // namespace vexmoor
