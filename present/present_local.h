// present_local.h -- the presenter's own pieces: the dirty lists' whole mode and the order of rectangles;
// only present/ and its tests include this.
#pragma once

#include <allegro.h>

#include "present/present.h"

namespace vexmoor {

int compare_dirty_y(const void* a, const void* b);  // ascending y, for qsort

// True while the frame being composed goes whole without recording what it draws: the dirty-rectangle
// strategy's whole mode (see flush_dirty_rects), between its probe frames. Set by start_dirty_frame;
// mark_dirty and the presenter record nothing meanwhile. Never set while tracking is forced.
extern bool unrecorded_frame;
// Leaves whole mode: the next frame records its rectangles again.
void leave_whole_mode();

// While the picture is scaled: the whole picture brought to surface (the display, or the page of the
// display's size to be shown), or the rectangles of list onto the surface shown now. Nothing otherwise.
void show_picture_on(BITMAP* surface);
void show_picture_rects(const DirtyList& list);

}  // namespace vexmoor
