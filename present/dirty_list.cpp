// dirty_list.cpp -- the two dirty-rectangle lists: what the frame being composed draws and what the
// previous frame drew, with the erase, swap and flush steps that copy only the changed areas to the screen.
// Built on the Allegro 4 game library.
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"

namespace vexmoor {

DirtyList dirty_list;
DirtyList last_dirty_list;
int force_dirty_tracking = 0;

namespace {

// mark_dirty leaves the last slot free, so that the presenter's own recordings keep one spare place.
constexpr int MARK_DIRTY_LIMIT = DIRTY_LIST_CAPACITY - 1;

bool is_single_pixel(const DirtyRect& r) { return r.w == 1 && r.h == 1; }

void copy_rects_to_screen(BITMAP* bitmap, const DirtyList& list)
{
    for (int i = 0; i < list.count; i++) {
        const DirtyRect& r = list.rects[i];
        if (is_single_pixel(r))
            putpixel(screen, r.x, r.y, getpixel(bitmap, r.x, r.y));
        else
            blit(bitmap, screen, r.x, r.y, r.x, r.y, r.w, r.h);
    }
}

}  // namespace

void dirty_list_add(DirtyList* list, int x, int y, int w, int h)
{
    if (list->count >= DIRTY_LIST_CAPACITY) {
        list->overflowed = 1;
        return;
    }
    list->rects[list->count] = DirtyRect{x, y, w, h};
    list->count++;
}

void clear_dirty_list(DirtyList* list)
{
    list->count = 0;
    list->overflowed = 0;
}

void mark_dirty(int x, int y, int w, int h)
{
    if (animation_method != METHOD_DIRTY_RECTANGLES && !force_dirty_tracking) return;
    if (dirty_list.count >= MARK_DIRTY_LIMIT) {
        // What was drawn there can be neither erased nor shown by rectangle: the frame goes whole.
        dirty_list.overflowed = 1;
        return;
    }
    dirty_list_add(&dirty_list, x, y, w, h);
}

int compare_dirty_y(const void* a, const void* b)
{
    const int ya = static_cast<const DirtyRect*>(a)->y;
    const int yb = static_cast<const DirtyRect*>(b)->y;
    return (ya > yb) - (ya < yb);  // a plain difference could overflow for rectangles far off the screen
}

void erase_dirty_rects(BITMAP* bitmap)
{
    for (int i = 0; i < dirty_list.count; i++) {
        const DirtyRect& r = dirty_list.rects[i];
        if (is_single_pixel(r))
            putpixel(bitmap, r.x, r.y, 0);
        else if (r.w > 0 && r.h > 0)
            rectfill(bitmap, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 0);
    }
}

void start_dirty_frame()
{
    last_dirty_list.count = dirty_list.count;
    last_dirty_list.overflowed = dirty_list.overflowed;
    std::memcpy(last_dirty_list.rects, dirty_list.rects, sizeof(DirtyRect) * dirty_list.count);
    clear_dirty_list(&dirty_list);
}

void flush_dirty_rects(BITMAP* bitmap)
{
    for (int i = 0; i < dirty_list.count; i++) {
        const DirtyRect& r = dirty_list.rects[i];
        dirty_list_add(&last_dirty_list, r.x, r.y, r.w, r.h);
    }
    if (dirty_list.overflowed) last_dirty_list.overflowed = 1;

    if (last_dirty_list.overflowed) {
        blit(bitmap, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        return;
    }
    if (!gfx_driver->linear)
        std::qsort(last_dirty_list.rects, last_dirty_list.count, sizeof(DirtyRect), compare_dirty_y);
    acquire_screen();
    copy_rects_to_screen(bitmap, last_dirty_list);
    release_screen();
}

}  // namespace vexmoor
