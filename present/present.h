// present.h -- frame presentation: the five screen-update strategies, the frame presenter and the
// dirty-rectangle lists that the game and the title screen use to copy only what changed.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace vexmoor {

enum AnimationMethod : int {
    METHOD_DOUBLE_BUFFERED = 1,
    METHOD_PAGE_FLIPPING = 2,
    METHOD_SYNCED_FLIPPING = 3,
    METHOD_TRIPLE_BUFFERED = 4,
    METHOD_DIRTY_RECTANGLES = 5,
};

// ---- Dirty-rectangle lists ----

struct DirtyRect {
    std::int32_t x, y, w, h;  // top-left corner in screen pixels (may lie off screen), size
};

constexpr int DIRTY_LIST_CAPACITY = 8192;

struct DirtyList {
    std::int32_t count;
    DirtyRect rects[DIRTY_LIST_CAPACITY];
};

extern DirtyList dirty_list;       // what the frame being composed draws
extern DirtyList last_dirty_list;  // the previous frame's rectangles, then this frame's appended by the flush
extern int force_dirty_tracking;   // set by the title screen so that mark_dirty records whatever the strategy

// Appends a rectangle at index count. Never writes past the array.
void dirty_list_add(DirtyList* list, int x, int y, int w, int h);
// Records into dirty_list when the strategy is dirty rectangles or tracking is forced, while count < 8191.
void mark_dirty(int x, int y, int w, int h);
int compare_dirty_y(const void* a, const void* b);  // ascending y, for qsort
void erase_dirty_rects(BITMAP* bitmap);             // blank the previous frame's rectangles with colour 0
void start_dirty_frame();                           // last_dirty_list = dirty_list; dirty_list emptied
void flush_dirty_rects(BITMAP* bitmap);             // copy old and new rectangles from bitmap to screen

// ---- Frame presenter ----

constexpr int STATUS_LINE_SIZE = 80;

extern int current_page;                    // video page holding the frame presented last
extern char status_line[STATUS_LINE_SIZE];  // last status text, always terminated

// Composes one frame from the game state and shows it by animation_method.
void present_frame();
// Metaballs, particles and the banner onto target.
void draw_overlay(BITMAP* target);

}  // namespace vexmoor
