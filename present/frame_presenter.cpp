// frame_presenter.cpp -- begins a frame on the bitmap the strategy chosen at start-up draws on, and brings
// the finished frame to the screen by that strategy. It knows nothing of what a frame shows.
// Built on the Allegro 4 game library.
#include "present/present_local.h"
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

}  // namespace

BITMAP* begin_frame()
{
    BITMAP* target = nullptr;
    switch (animation_method) {
    case METHOD_DOUBLE_BUFFERED: target = back_buffer; break;
    case METHOD_PAGE_FLIPPING:
    case METHOD_SYNCED_FLIPPING: target = next_flip_page(); break;
    case METHOD_TRIPLE_BUFFERED: target = next_triple_page(); break;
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
    switch (animation_method) {
    case METHOD_DOUBLE_BUFFERED: blit(back_buffer, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H); break;
    case METHOD_PAGE_FLIPPING:
    case METHOD_SYNCED_FLIPPING: show_video_bitmap(target); break;
    case METHOD_TRIPLE_BUFFERED:
        while (poll_scroll()) {
            // the previous flip request is still pending
        }
        request_video_bitmap(target);
        break;
    case METHOD_DIRTY_RECTANGLES: flush_dirty_rects(back_buffer); break;
    }
}

BITMAP* shown_bitmap() { return video_pages_for(animation_method) > 0 ? video_page[current_page] : screen; }

}  // namespace vexmoor
