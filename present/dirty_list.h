// dirty_list.h -- what the dirty lists show the presenter: the order of rectangles, the whole mode between
// probe frames, and what the last flush copied; only present/ and its tests include this.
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
// What the last flush copied to the screen: the rectangles it had to bring over, and the copies it made for
// them (image updates of the X server: its bands); 1 and 1 for a whole copy.
struct FlushCount {
    int rectangles;
    int updates;
};

extern FlushCount last_flush;
// The bands the last flush copied to the screen, or nullptr when it copied the whole bitmap: what a scaled
// picture brings over to the display after the flush.
const DirtyList* last_flush_bands();

}  // namespace vexmoor
