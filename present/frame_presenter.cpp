// frame_presenter.cpp -- begins a frame on the bitmap the strategy chosen at start-up draws on, and brings
// the finished frame to the screen by that strategy. It knows nothing of what a frame shows.
// Built on the Allegro 4 game library.
#include "present/dirty_list.h"
#include "present/scaled_display.h"
#include "shell/shell.h"

namespace vexmoor {

int current_page = 0;

namespace {

BITMAP* next_flip_page()
{
    current_page = current_page == 0 ? 1 : 0;
    return video_page[current_page];
}

BITMAP* next_triple_page()
{
    current_page = current_page == 0 ? 1 : current_page == 1 ? 2 : 0;
    return video_page[current_page];
}

BITMAP* prepare_dirty_back_buffer()
{
    erase_dirty_rects(back_buffer);
    start_dirty_frame();
    return back_buffer;
}

// While the picture is scaled the paging strategies draw the frame on the picture, and show_frame brings it
// onto their next page, of the display's size.
BITMAP* paged_target(BITMAP* page) { return picture_scaled() ? screen : page; }

// True when the rectangles the flush copied may not hold everything that changed: the frame recorded
// nothing, or its list overflowed.
bool rects_unknown() { return unrecorded_frame || last_dirty_list.overflowed || dirty_list.overflowed; }

}  // namespace

BITMAP* begin_frame()
{
    BITMAP* target = nullptr;
    switch (animation_method) {
    case METHOD_DOUBLE_BUFFERED: target = back_buffer; break;
    case METHOD_PAGE_FLIPPING:
    case METHOD_SYNCED_FLIPPING: target = paged_target(next_flip_page()); break;
    case METHOD_TRIPLE_BUFFERED: target = paged_target(next_triple_page()); break;
    case METHOD_DIRTY_RECTANGLES: return prepare_dirty_back_buffer();
    }
    clear_bitmap(target);
    return target;
}

void record_frame_rect(int x, int y, int w, int h)
{
    if (animation_method == METHOD_DIRTY_RECTANGLES && !unrecorded_frame) dirty_list_add(&dirty_list, x, y, w, h);
}

void show_frame(BITMAP* target)
{
    BITMAP* const page = video_page[current_page];
    switch (animation_method) {
    case METHOD_DOUBLE_BUFFERED:
        blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        show_picture_on(display_bitmap());
        break;
    case METHOD_PAGE_FLIPPING:
    case METHOD_SYNCED_FLIPPING:
        show_picture_on(page);
        show_page(picture_scaled() ? page : target);
        break;
    case METHOD_TRIPLE_BUFFERED:
        show_picture_on(page);
        while (poll_scroll()) {
            // the previous flip request is still pending
        }
        show_page(picture_scaled() ? page : target, true);
        break;
    case METHOD_DIRTY_RECTANGLES: show_dirty_frame(back_buffer); break;
    }
}

void show_dirty_frame(BITMAP* bitmap)
{
    flush_dirty_rects(bitmap);
    if (!picture_scaled()) return;
    // The flush's bands, scaled: the display gets the same few updates as the picture did.
    const DirtyList* bands = last_flush_bands();
    if (rects_unknown() || bands == nullptr)
        show_picture_on(display_bitmap());
    else
        show_picture_rects(*bands);
}

BITMAP* shown_bitmap()
{
    if (picture_scaled()) return screen;
    return video_pages_for(animation_method) > 0 ? video_page[current_page] : screen;
}

}  // namespace vexmoor
