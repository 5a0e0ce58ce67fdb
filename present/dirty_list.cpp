// dirty_list.cpp -- stand-in until the dirty-rectangle lists land: records nothing, flushes everything.
#include "present/present.h"

namespace vexmoor {

DirtyList dirty_list;
DirtyList last_dirty_list;
int force_dirty_tracking = 0;

void dirty_list_add(DirtyList*, int, int, int, int) {}
void mark_dirty(int, int, int, int) {}
int compare_dirty_y(const void*, const void*) { return 0; }
void erase_dirty_rects(BITMAP* bitmap) { clear_bitmap(bitmap); }
void start_dirty_frame() {}
void flush_dirty_rects(BITMAP* bitmap) { blit(bitmap, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H); }

}  // namespace vexmoor
