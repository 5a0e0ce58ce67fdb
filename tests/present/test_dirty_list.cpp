// test_dirty_list.cpp -- the dirty-rectangle lists: what mark_dirty records, the capacity guards, the erase
// and flush steps on a real screen, and the whole-frame copy when the rectangles do not fit.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <iterator>

#include "present/dirty_list.h"
#include "present/present.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

constexpr int MARKER = 0x1234;  // a 16-bit pixel value that nothing in these tests draws

// How a frame reaches the screen.
enum class Way {
    RECTS,       // rectangle by rectangle
    WHOLE,       // recorded, and copied whole
    UNRECORDED,  // whole mode between probes: nothing recorded, copied whole
};

struct Frame {
    int repeat;      // frames in a row, the rectangle moving 8 pixels right each time
    int x, y, w, h;  // the filled rectangle of the first of them
    Way way;
};

class DirtyListTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_method_ = animation_method;
        animation_method = METHOD_DIRTY_RECTANGLES;
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        leave_whole_mode();
        force_dirty_tracking = 0;
        bitmap_ = create_bitmap(SCREEN_W, SCREEN_H);
        clear_bitmap(bitmap_);
        clear_to_color(screen, MARKER);
    }
    void TearDown() override
    {
        destroy_bitmap(bitmap_);
        animation_method = saved_method_;
        force_dirty_tracking = 0;
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        leave_whole_mode();
    }

    // One frame of the dirty-rectangle cycle on bitmap_, drawing one filled rectangle or nothing and
    // recording it as the drawing components do.
    void run_frame(bool draw, int x, int y, int w, int h, int colour)
    {
        erase_dirty_rects(bitmap_);
        start_dirty_frame();
        if (draw) {
            rectfill(bitmap_, x, y, x + w - 1, y + h - 1, colour);
            mark_dirty(x, y, w, h);
        }
        flush_dirty_rects(bitmap_);
    }

    int screen_pixels_equal_to(int colour, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += getpixel(screen, x, y) == colour;
        return n;
    }

    // Frames of one filled rectangle each, shown one after the other. The screen must always show exactly
    // the frame composed from scratch and the back buffer hold nothing of earlier frames, whichever way
    // each frame goes; that way is checked too, on a pixel of the last row that few frames draw on and
    // that a whole copy overwrites, and on what the frame recorded.
    void expect_frames_show_exactly_the_composed_frame(const Frame* frames, int frame_rows)
    {
        BITMAP* composed = create_bitmap(SCREEN_W, SCREEN_H);
        const int probe_y = SCREEN_H - 1;
        int n = 0;
        for (const Frame* f = frames; f != frames + frame_rows; f++) {
            for (int i = 0; i < f->repeat; i++, n++) {
                const int x = f->x + 8 * i;
                const int colour = makecol(40 + 3 * n % 200, 255 - 3 * n % 200, 100);
                const int under_probe = getpixel(screen, 0, probe_y);
                putpixel(screen, 0, probe_y, MARKER);
                run_frame(true, x, f->y, f->w, f->h, colour);
                EXPECT_EQ(getpixel(screen, 0, probe_y) != MARKER, f->way != Way::RECTS) << "frame " << n;
                EXPECT_EQ(dirty_list.count, f->way == Way::UNRECORDED ? 0 : 1) << "frame " << n;
                if (getpixel(screen, 0, probe_y) == MARKER) putpixel(screen, 0, probe_y, under_probe);

                clear_bitmap(composed);
                rectfill(composed, x, f->y, x + f->w - 1, f->y + f->h - 1, colour);
                int stale_screen = 0, stale_buffer = 0;
                for (int y = 0; y < SCREEN_H; y++) {
                    for (int px = 0; px < SCREEN_W; px++) {
                        stale_screen += getpixel(screen, px, y) != getpixel(composed, px, y);
                        stale_buffer += getpixel(bitmap_, px, y) != getpixel(composed, px, y);
                    }
                }
                EXPECT_EQ(stale_screen, 0) << "frame " << n;
                EXPECT_EQ(stale_buffer, 0) << "frame " << n;
            }
        }
        destroy_bitmap(composed);
    }

    AnimationMethod saved_method_{};
    BITMAP* bitmap_ = nullptr;
};

TEST_F(DirtyListTest, MarkDirtyRecordsOnlyForTheDirtyStrategyOrWhenForced)
{
    struct Case {
        AnimationMethod method;
        int forced;
        int expected_count;
    };
    const Case cases[] = {
        {METHOD_DIRTY_RECTANGLES, 0, 1}, {METHOD_DOUBLE_BUFFERED, 0, 0}, {METHOD_DOUBLE_BUFFERED, 1, 1},
        {METHOD_PAGE_FLIPPING, 0, 0},    {METHOD_TRIPLE_BUFFERED, 1, 1},
    };
    for (const Case& c : cases) {
        clear_dirty_list(&dirty_list);
        animation_method = c.method;
        force_dirty_tracking = c.forced;
        mark_dirty(5, 6, 7, 8);
        ASSERT_EQ(dirty_list.count, c.expected_count) << "method " << c.method << " forced " << c.forced;
        if (c.expected_count) {
            const DirtyRect& r = dirty_list.rects[0];
            EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{5, 6, 7, 8}));
        }
    }
}

TEST_F(DirtyListTest, MarkDirtyLeavesTheLastSlotFree)
{
    struct Case {
        int count_before;
        int count_after;
        int overflowed;  // a dropped rectangle sends the frame whole, or what it covers would go stale
    };
    const Case cases[] = {{0, 1, 0}, {8190, 8191, 0}, {8191, 8191, 1}, {8192, 8192, 1}};
    animation_method = METHOD_DIRTY_RECTANGLES;
    for (const Case& c : cases) {
        clear_dirty_list(&dirty_list);
        dirty_list.count = c.count_before;
        mark_dirty(1, 2, 3, 4);
        EXPECT_EQ(dirty_list.count, c.count_after) << "from " << c.count_before;
        EXPECT_EQ(dirty_list.overflowed, c.overflowed) << "from " << c.count_before;
    }
}

TEST_F(DirtyListTest, AddingToAFullListStoresNothingAndMarksTheOverflow)
{
    for (int i = 0; i < DIRTY_LIST_CAPACITY; i++) dirty_list_add(&dirty_list, i, i, 2, 2);
    EXPECT_EQ(dirty_list.count, DIRTY_LIST_CAPACITY);
    EXPECT_EQ(dirty_list.overflowed, 0);
    dirty_list_add(&dirty_list, -7, -7, 99, 99);
    EXPECT_EQ(dirty_list.count, DIRTY_LIST_CAPACITY);
    EXPECT_EQ(dirty_list.overflowed, 1);
    EXPECT_EQ(dirty_list.rects[DIRTY_LIST_CAPACITY - 1].x, DIRTY_LIST_CAPACITY - 1);
}

TEST_F(DirtyListTest, StartingAFrameMovesTheRectanglesToTheLastList)
{
    dirty_list_add(&dirty_list, 1, 2, 3, 4);
    dirty_list_add(&dirty_list, 5, 6, 1, 1);
    start_dirty_frame();
    EXPECT_EQ(dirty_list.count, 0);
    ASSERT_EQ(last_dirty_list.count, 2);
    EXPECT_EQ(last_dirty_list.rects[1].x, 5);
    EXPECT_EQ(last_dirty_list.rects[1].y, 6);
}

TEST_F(DirtyListTest, SortOrderIsAscendingYEvenAtTheExtremes)
{
    struct Case {
        int ya, yb;
        int sign;
    };
    const Case cases[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {INT_MIN, INT_MAX, -1}, {INT_MAX, INT_MIN, 1}, {-3, 3, -1}};
    for (const Case& c : cases) {
        const DirtyRect a{0, c.ya, 1, 1};
        const DirtyRect b{9, c.yb, 1, 1};
        const int result = compare_dirty_y(&a, &b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.ya << " vs " << c.yb;
    }
}

TEST_F(DirtyListTest, EraseBlanksPixelsAndRectanglesOnly)
{
    clear_to_color(bitmap_, MARKER);
    dirty_list_add(&dirty_list, 10, 10, 1, 1);
    dirty_list_add(&dirty_list, 20, 30, 5, 3);
    dirty_list_add(&dirty_list, 40, 40, 0, 8);  // an empty text's rectangle: nothing to blank
    erase_dirty_rects(bitmap_);
    EXPECT_EQ(getpixel(bitmap_, 10, 10), 0);
    EXPECT_EQ(getpixel(bitmap_, 11, 10), MARKER);
    EXPECT_EQ(getpixel(bitmap_, 20, 30), 0);
    EXPECT_EQ(getpixel(bitmap_, 24, 32), 0);
    EXPECT_EQ(getpixel(bitmap_, 25, 32), MARKER);
    EXPECT_EQ(getpixel(bitmap_, 24, 33), MARKER);
    EXPECT_EQ(getpixel(bitmap_, 40, 40), MARKER);
    EXPECT_EQ(getpixel(bitmap_, 39, 40), MARKER);
}

// Rectangles that reach over an edge are blanked up to it; nothing beyond the bitmap is touched, on a
// memory bitmap of its own and on one inside a larger bitmap, whose surrounding pixels must stay.
TEST_F(DirtyListTest, EraseStopsAtTheBitmapsEdges)
{
    struct Case {
        const char* name;
        DirtyRect rect;
        int inside_x0, inside_y0, inside_x1, inside_y1;  // the blanked part, ends excluded
    };
    const Case cases[] = {{"over_the_top_left", {-5, -3, 10, 8}, 0, 0, 5, 5},
                          {"over_the_bottom_right", {60, 40, 20, 30}, 60, 40, 64, 48},
                          {"whole_row_and_more", {-100, 7, 1000, 1}, 0, 7, 64, 8},
                          {"outside", {64, 0, 10, 10}, 0, 0, 0, 0},
                          {"far_outside", {-2000000000, -2000000000, 5, 5}, 0, 0, 0, 0}};
    BITMAP* parent = create_bitmap(96, 80);
    BITMAP* inner = create_sub_bitmap(parent, 16, 16, 64, 48);
    BITMAP* alone = create_bitmap(64, 48);
    for (BITMAP* target : {alone, inner}) {
        for (const Case& c : cases) {
            clear_to_color(parent, MARKER);
            clear_to_color(alone, MARKER);
            clear_dirty_list(&dirty_list);
            dirty_list_add(&dirty_list, c.rect.x, c.rect.y, c.rect.w, c.rect.h);
            erase_dirty_rects(target);
            int wrong = 0;
            for (int y = 0; y < 48; y++)
                for (int x = 0; x < 64; x++) {
                    const bool blank = x >= c.inside_x0 && x < c.inside_x1 && y >= c.inside_y0 && y < c.inside_y1;
                    wrong += getpixel(target, x, y) != (blank ? 0 : MARKER);
                }
            EXPECT_EQ(wrong, 0) << c.name << (target == inner ? " inside a larger bitmap" : "");
            int touched_around = 0;
            for (int y = 0; y < 80; y++)
                for (int x = 0; x < 96; x++)
                    if (x < 16 || x >= 80 || y < 16 || y >= 64) touched_around += getpixel(parent, x, y) != MARKER;
            EXPECT_EQ(touched_around, 0) << c.name;
        }
    }
    destroy_bitmap(alone);
    destroy_bitmap(inner);
    destroy_bitmap(parent);
}

TEST_F(DirtyListTest, BlankFrameAfterASpriteCopiesExactlyTheOldRectangle)
{
    run_frame(true, 100, 50, 24, 14, makecol(255, 255, 0));
    EXPECT_EQ(getpixel(screen, 100, 50), makecol(255, 255, 0));
    clear_to_color(screen, MARKER);  // from here on, any copy to the screen shows

    run_frame(false, 0, 0, 0, 0, 0);
    EXPECT_EQ(screen_pixels_equal_to(0, 0, 0, SCREEN_W, SCREEN_H), 24 * 14);
    EXPECT_EQ(screen_pixels_equal_to(0, 100, 50, 124, 64), 24 * 14);
    EXPECT_EQ(dirty_list.count, 0);
}

TEST_F(DirtyListTest, FlushCopiesOldAndNewRectanglesAndKeepsTheNewOnes)
{
    run_frame(true, 10, 10, 8, 8, makecol(0, 255, 0));
    run_frame(true, 30, 10, 8, 8, makecol(0, 255, 0));
    EXPECT_EQ(getpixel(screen, 10, 10), 0) << "the old place is blanked on the screen";
    EXPECT_EQ(getpixel(screen, 30, 10), makecol(0, 255, 0));
    ASSERT_EQ(dirty_list.count, 1);
    EXPECT_EQ(dirty_list.rects[0].x, 30);
    EXPECT_EQ(last_dirty_list.count, 2);
}

TEST_F(DirtyListTest, SinglePixelOutsideTheScreenLeavesTheScreenUnchanged)
{
    const DirtyRect outside[] = {{-1, 5, 1, 1}, {SCREEN_W, 5, 1, 1}, {5, -1, 1, 1}, {5, SCREEN_H, 1, 1}};
    for (const DirtyRect& r : outside) dirty_list_add(&dirty_list, r.x, r.y, r.w, r.h);
    flush_dirty_rects(bitmap_);
    EXPECT_EQ(screen_pixels_equal_to(MARKER, 0, 0, SCREEN_W, SCREEN_H), SCREEN_W * SCREEN_H);
}

TEST_F(DirtyListTest, FramesThatDoNotFitAreCopiedWhole)
{
    struct Case {
        int old_rects, new_rects;
        bool whole_copy;
    };
    const Case cases[] = {{10, 10, false}, {4096, 4096, false}, {4096, 4097, true}, {8191, 8191, true}};
    // On a 640 x 480 screen 8192 rectangles cost more than one whole copy and go whole anyway; on a large
    // screen only the list's capacity decides, which is what this test is about.
    ASSERT_TRUE(test::set_test_mode(1920, 1200)) << allegro_error;
    destroy_bitmap(bitmap_);
    bitmap_ = create_bitmap(SCREEN_W, SCREEN_H);
    clear_bitmap(bitmap_);
    const int far_pixel = makecol(255, 0, 0);
    for (const Case& c : cases) {
        clear_to_color(screen, MARKER);
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        putpixel(bitmap_, 600, 400, far_pixel);  // covered by no rectangle
        for (int i = 0; i < c.old_rects; i++) dirty_list_add(&last_dirty_list, i % 64, 0, 1, 1);
        for (int i = 0; i < c.new_rects; i++) dirty_list_add(&dirty_list, i % 64, 1, 1, 1);
        flush_dirty_rects(bitmap_);
        EXPECT_EQ(getpixel(screen, 600, 400) == far_pixel, c.whole_copy) << c.old_rects << " + " << c.new_rects;
        EXPECT_EQ(getpixel(screen, 3, 1), 0) << "the rectangles themselves reach the screen either way";
        EXPECT_LE(last_dirty_list.count, DIRTY_LIST_CAPACITY);
        EXPECT_EQ(dirty_list.count, c.new_rects < DIRTY_LIST_CAPACITY ? c.new_rects : DIRTY_LIST_CAPACITY);
    }
    test::restore_default_mode();
}

// A small change goes rectangle by rectangle; two large rectangles that together cost more than the
// screen go whole, but the frame after them records, for the later one alone costs less to blank than
// the screen. A rectangle larger than the screen goes whole and starts whole mode: the next 15 frames
// record nothing and go whole, however small; the 16th records as a probe and goes whole; a cheap probe
// ends whole mode, one larger than the screen keeps it. Every way is followed by every other.
TEST_F(DirtyListTest, ScreenEqualsTheComposedFrameWhicheverWayTheFrameGoes)
{
    const Frame frames[] = {
        {1, 100, 50, 24, 14, Way::RECTS},
        {1, 20, 20, 600, 300, Way::RECTS},
        {1, 30, 150, 600, 300, Way::WHOLE},  // with the previous frame's, more than the screen
        {1, 200, 100, 8, 8, Way::RECTS},
        {1, -10, -10, 700, 500, Way::WHOLE},  // more than the screen on its own: whole mode
        {1, 30, 150, 600, 300, Way::UNRECORDED},
        {1, 200, 100, 8, 8, Way::UNRECORDED},
        {1, 5, 5, 1, 1, Way::UNRECORDED},
        {1, -50, -50, 100, 100, Way::UNRECORDED},
        {11, 10, 20, 50, 30, Way::UNRECORDED},
        {1, 10, 20, 50, 30, Way::WHOLE},  // the probe: cheap, so whole mode ends
        {1, 300, 200, 20, 20, Way::RECTS},
        {1, 0, 0, 400, 479, Way::RECTS},
        {1, -10, -10, 700, 500, Way::WHOLE},  // whole mode again
        {15, 100, 100, 300, 200, Way::UNRECORDED},
        {1, -10, -10, 700, 500, Way::WHOLE},  // a probe larger than the screen: whole mode stays
        {15, 5, 300, 40, 40, Way::UNRECORDED},
        {1, 5, 5, 1, 1, Way::WHOLE},  // the probe: whole mode ends
        {1, 5, 6, 1, 1, Way::RECTS},
        {1, 10, 20, 500, 300, Way::RECTS},
        {1, 100, 100, 540, 379, Way::WHOLE},
        {1, 300, 10, 2, 2, Way::RECTS},
        {1, -10, -10, 700, 500, Way::WHOLE},
        {15, 300, 10, 2, 2, Way::UNRECORDED},
        {1, -50, -50, 100, 100, Way::WHOLE},
        {1, -40, -50, 100, 100, Way::RECTS},
    };
    clear_bitmap(screen);  // the screen shows the blank back buffer, as after a mode is set
    expect_frames_show_exactly_the_composed_frame(frames, int(std::size(frames)));
}

// The title screen forces tracking and draws its own rectangles; a frame larger than the screen must not
// stop the next frames from recording, or the title's erase would miss what they drew.
TEST_F(DirtyListTest, ForcedTrackingNeverEntersWholeMode)
{
    const Frame frames[] = {
        {1, 20, 20, 600, 300, Way::RECTS},
        {1, -10, -10, 700, 500, Way::WHOLE},
        {1, 200, 100, 8, 8, Way::WHOLE},  // recorded: copied whole only for the large one it erases
        {1, 0, 0, 400, 479, Way::RECTS},
        {1, -10, -10, 700, 500, Way::WHOLE},
        {1, 5, 5, 30, 30, Way::WHOLE},
        {2, 13, 5, 30, 30, Way::RECTS},
    };
    for (const AnimationMethod method : {METHOD_DIRTY_RECTANGLES, METHOD_DOUBLE_BUFFERED}) {
        SCOPED_TRACE(method);
        animation_method = method;
        force_dirty_tracking = -1;
        clear_bitmap(screen);
        clear_bitmap(bitmap_);
        clear_dirty_list(&dirty_list);
        expect_frames_show_exactly_the_composed_frame(frames, int(std::size(frames)));
    }
}

}  // namespace
}  // namespace vexmoor
