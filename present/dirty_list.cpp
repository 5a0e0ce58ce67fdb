// dirty_list.cpp -- the two dirty-rectangle lists: what the frame being composed draws and what the
// previous frame drew, with the erase, swap and flush steps that copy only the changed areas to the screen.
// Built on the Allegro 4 game library.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "present/dirty_list.h"
#include "shell/shell.h"

namespace vexmoor {

DirtyList dirty_list;
DirtyList last_dirty_list;
int force_dirty_tracking = 0;
bool unrecorded_frame = false;
FlushCount last_flush = {0, 0};

namespace {

// Whole mode. When a frame is copied whole and its rectangles cost more to blank than clearing the whole
// back buffer, the busy scene covers the screen: the frame does double buffering's work and records its
// rectangles on top, and the next frames will too. So from then on the frames record nothing (mark_dirty
// and the presenter return at once) and go whole: the back buffer cleared whole, the frame copied whole.
// Every PROBE_INTERVAL-th frame records again as a probe; it still goes whole (the frame before it
// recorded nothing), and when the next frame finds the probe's rectangles cheaper to blank one by one,
// that frame goes back to rectangles. The decision is made where the erase weighs the rectangles anyway,
// so that a frame outside whole mode pays nothing for it.
// The scene changes slowly (the fire steps 25 times a second and stays busy for seconds), so one probe in
// 16 frames notices a thinned scene within a quarter of a second at 60 frames a second and costs a
// sixteenth of the recording that whole mode saves. The title screen records always: forced tracking never
// enters whole mode.
constexpr int PROBE_INTERVAL = 16;

struct WholeMode {
    bool on;
    int frames_to_probe;   // unrecorded frames still to go before the next probe
    bool last_copy_whole;  // the last flush copied the whole bitmap
};
WholeMode whole_mode = {false, 0, false};

// mark_dirty leaves the last slot free, so that the presenter's own recordings keep one spare place.
constexpr int MARK_DIRTY_LIMIT = DIRTY_LIST_CAPACITY - 1;

// What blanking or copying costs, in pixels of a whole-bitmap operation: each pixel counts `pixel` times,
// each row `row` pixels more (the library steps through a bitmap's rows one call at a time) and each
// rectangle `call` pixels more. Measured on a 16-bit memory bitmap and on the X11 screen: a row or a call
// of a copy (blit, or getpixel and putpixel for a single pixel) costs as much as copying one to two
// hundred pixels, on the X11 screen as in memory. A memory bitmap's rectangle is blanked row by row with
// memset, as fast per pixel as clearing the whole bitmap; other bitmaps go through the library's line
// filler, about four times as slow per pixel.
struct RectCost {
    long long pixel;
    long long row;
    long long call;
};
constexpr RectCost BLANK_MEMORY_COST = {1, 32, 32};
constexpr RectCost BLANK_COST = {4, 32, 32};
constexpr RectCost COPY_COST = {1, 128, 128};
// Copies to the screen are made in bands: each copy is an image update of the X server, which takes the
// display's lock and a request of its own, so that copying a few rows more in one update is cheaper than a
// second update. A band takes in the next rectangle (in the order of their tops) while the band's bounding
// box costs no more than the two apart, an update weighing as much as copying 4096 pixels.
constexpr RectCost BAND_COST = {1, 32, 4096};

bool is_single_pixel(const DirtyRect& r) { return r.w == 1 && r.h == 1; }

// True when a list is better done by one operation on the whole bitmap of w x h: when it overflowed
// (what it lost can only be reached that way), or when its rectangles, overlaps counted, cost more.
bool whole_bitmap_is_cheaper(const DirtyList& list, int w, int h, RectCost each)
{
    if (list.overflowed) return true;
    const long long whole = static_cast<long long>(w) * h + h * each.row + each.call;
    long long cost = 0;
    for (int i = 0; i < list.count && cost <= whole; i++) {
        const DirtyRect& r = list.rects[i];
        cost += each.call;
        if (r.w > 0 && r.h > 0) cost += r.h * each.row + each.pixel * r.w * r.h;
    }
    return cost > whole;
}

// True when (x, y, w, h) continues `last` along its row: same rows, starting where it ends.
bool continues_row(const DirtyRect& last, int x, int y, int w, int h)
{
    return last.y == y && last.h == h && last.w > 0 && w > 0 &&
           static_cast<long long>(last.x) + last.w == x && static_cast<long long>(last.w) + w <= INT32_MAX;
}

// Blanks the part of r that lies on a memory bitmap, row by row: colour 0 is all-zero bytes at any depth.
void blank_memory_rect(BITMAP* bitmap, const DirtyRect& r)
{
    const long long x0 = r.x < 0 ? 0 : r.x, y0 = r.y < 0 ? 0 : r.y;
    const long long x1 = std::min<long long>(static_cast<long long>(r.x) + r.w, bitmap->w);
    const long long y1 = std::min<long long>(static_cast<long long>(r.y) + r.h, bitmap->h);
    if (x0 >= x1 || y0 >= y1) return;
    const long long bytes_per_pixel = (bitmap_color_depth(bitmap) + 7) / 8;
    for (long long y = y0; y < y1; y++)
        std::memset(bitmap->line[y] + x0 * bytes_per_pixel, 0, static_cast<std::size_t>((x1 - x0) * bytes_per_pixel));
}

bool same_rect(const DirtyRect& a, const DirtyRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Appends this frame's rectangles to the previous frame's, leaving out each one that the previous frame
// recorded at the same place in its sequence (or one place further on, where a rectangle dropped out): a
// scene that stands still, like the stars or the fire between two of its ticks, records the same
// rectangles frame after frame, and copying such a rectangle once brings over both its blanking and its
// new picture.
void append_new_rects()
{
    const int old_count = last_dirty_list.count;
    int cursor = 0;  // the previous frame's rectangle expected to match the next one of this frame
    for (int i = 0; i < dirty_list.count; i++) {
        const DirtyRect& r = dirty_list.rects[i];
        if (cursor < old_count && same_rect(last_dirty_list.rects[cursor], r)) {
            cursor++;
            continue;
        }
        if (cursor + 1 < old_count && same_rect(last_dirty_list.rects[cursor + 1], r)) {
            cursor += 2;
            continue;
        }
        cursor++;
        dirty_list_add(&last_dirty_list, r.x, r.y, r.w, r.h);
    }
}

void copy_whole_bitmap_to_screen(BITMAP* bitmap)
{
    blit(bitmap, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    last_flush = FlushCount{1, 1};
}

// Called by the erase with what it chose for the previous frame's rectangles (nothing recorded counts as
// whole). A recorded frame that enters or keeps whole mode (the first one, or a probe) starts the count to
// the next probe.
void choose_whole_mode(bool erase_whole)
{
    if (force_dirty_tracking) return;
    whole_mode.on = erase_whole && whole_mode.last_copy_whole;
    if (whole_mode.on && !unrecorded_frame) whole_mode.frames_to_probe = PROBE_INTERVAL - 1;
}

// The bands of one flush; kept between frames so that no frame allocates.
DirtyList bands;

long long band_cost(const DirtyRect& r)
{
    return BAND_COST.call + static_cast<long long>(r.h) * BAND_COST.row + BAND_COST.pixel * static_cast<long long>(r.w) * r.h;
}

// The part of r on a screen of w x h; false when none is.
bool clip_to_screen(const DirtyRect& r, int w, int h, DirtyRect* out)
{
    const long long x0 = std::max<long long>(r.x, 0), y0 = std::max<long long>(r.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(r.x) + r.w, w);
    const long long y1 = std::min<long long>(static_cast<long long>(r.y) + r.h, h);
    if (x0 >= x1 || y0 >= y1) return false;
    *out = DirtyRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return true;
}

DirtyRect bounding_box(const DirtyRect& a, const DirtyRect& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return DirtyRect{x0, y0, x1 - x0, y1 - y0};
}

// The list's rectangles on the screen, in the order of their tops, merged into bands (see BAND_COST). Outside
// the rectangles the screen shows the bitmap already, so a band's extra pixels are copied unchanged.
void make_bands(const DirtyList& list)
{
    clear_dirty_list(&bands);
    for (int i = 0; i < list.count; i++) {
        DirtyRect on_screen;
        if (clip_to_screen(list.rects[i], SCREEN_W, SCREEN_H, &on_screen))
            dirty_list_add(&bands, on_screen.x, on_screen.y, on_screen.w, on_screen.h);
    }
    std::qsort(bands.rects, bands.count, sizeof(DirtyRect), compare_dirty_y);
    int made = 0;
    for (int i = 0; i < bands.count; i++) {
        const DirtyRect& r = bands.rects[i];
        if (made > 0) {
            DirtyRect& band = bands.rects[made - 1];
            const DirtyRect merged = bounding_box(band, r);
            if (band_cost(merged) <= band_cost(band) + band_cost(r)) {
                band = merged;
                continue;
            }
        }
        bands.rects[made++] = r;
    }
    bands.count = made;
}

void copy_rects_to_screen(BITMAP* bitmap, const DirtyList& list)
{
    make_bands(list);
    for (int i = 0; i < bands.count; i++) {
        const DirtyRect& r = bands.rects[i];
        if (is_single_pixel(r))
            putpixel(screen, r.x, r.y, getpixel(bitmap, r.x, r.y));
        else
            blit(bitmap, screen, r.x, r.y, r.x, r.y, r.w, r.h);
    }
    last_flush = FlushCount{list.count, bands.count};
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
    if (unrecorded_frame && !force_dirty_tracking) return;
    if (animation_method != METHOD_DIRTY_RECTANGLES && !force_dirty_tracking) return;
    // The fire records its lit 64-pixel blocks row by row: neighbouring blocks become one rectangle.
    if (dirty_list.count > 0) {
        DirtyRect& last = dirty_list.rects[dirty_list.count - 1];
        if (continues_row(last, x, y, w, h)) {
            last.w += w;
            return;
        }
    }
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
    // Outside the rectangles the bitmap is blank already, so clearing all of it blanks the same pixels.
    const bool in_memory = is_memory_bitmap(bitmap);
    const bool whole =
        whole_bitmap_is_cheaper(dirty_list, bitmap->w, bitmap->h, in_memory ? BLANK_MEMORY_COST : BLANK_COST);
    choose_whole_mode(whole);
    if (whole) {
        clear_bitmap(bitmap);
        return;
    }
    if (in_memory) {
        for (int i = 0; i < dirty_list.count; i++) blank_memory_rect(bitmap, dirty_list.rects[i]);
        return;
    }
    for (int i = 0; i < dirty_list.count; i++) {
        const DirtyRect& r = dirty_list.rects[i];
        if (is_single_pixel(r))
            putpixel(bitmap, r.x, r.y, 0);
        else if (r.w > 0 && r.h > 0)
            rectfill(bitmap, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, 0);
    }
}

void leave_whole_mode()
{
    whole_mode = WholeMode{false, 0, false};
    unrecorded_frame = false;
}

void start_dirty_frame()
{
    unrecorded_frame = whole_mode.on && whole_mode.frames_to_probe > 0 && !force_dirty_tracking;
    if (unrecorded_frame) {
        whole_mode.frames_to_probe--;
        // Nothing this frame draws is recorded, so the next frame must erase and copy it whole.
        clear_dirty_list(&dirty_list);
        dirty_list.overflowed = 1;
        return;
    }
    last_dirty_list.count = dirty_list.count;
    last_dirty_list.overflowed = dirty_list.overflowed;
    std::memcpy(last_dirty_list.rects, dirty_list.rects, sizeof(DirtyRect) * dirty_list.count);
    clear_dirty_list(&dirty_list);
}

void flush_dirty_rects(BITMAP* bitmap)
{
    whole_mode.last_copy_whole = true;
    if (unrecorded_frame) {
        copy_whole_bitmap_to_screen(bitmap);
        return;
    }
    append_new_rects();
    if (dirty_list.overflowed) last_dirty_list.overflowed = 1;

    // Outside the rectangles the screen shows the bitmap already, so copying all of it changes the same
    // pixels.
    if (whole_bitmap_is_cheaper(last_dirty_list, SCREEN_W, SCREEN_H, COPY_COST)) {
        copy_whole_bitmap_to_screen(bitmap);
        return;
    }
    whole_mode.last_copy_whole = false;
    acquire_screen();
    copy_rects_to_screen(bitmap, last_dirty_list);
    release_screen();
}

const DirtyList* last_flush_bands() { return whole_mode.last_copy_whole ? nullptr : &bands; }

}  // namespace vexmoor
