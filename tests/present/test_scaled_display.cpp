// test_scaled_display.cpp -- where the picture lands on a larger display (whole-number scale, fill keeping
// the shape, 1:1), the window scales a desktop allows, and the picture drawn on by every screen while it is
// shown scaled: its size stands for the screen's, its dialogs are centred in it, and a frame reaches the
// display scaled.
// Built on GoogleTest.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "present/present.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

struct PlaceCase {
    const char* what;
    int pw, ph, dw, dh;
    PictureFit fit;
    PicturePlace place;
};

TEST(PlacePicture, CentresThePictureAtTheScaleItsFitAllows)
{
    const PlaceCase cases[] = {
        {"whole scale on 1920 x 1080", 640, 480, 1920, 1080, FIT_WHOLE_SCALE, {320, 60, 1280, 960}},
        {"whole scale on 3840 x 2160", 640, 480, 3840, 2160, FIT_WHOLE_SCALE, {640, 120, 2560, 1920}},
        {"whole scale on 1024 x 768: 1:1", 640, 480, 1024, 768, FIT_WHOLE_SCALE, {192, 144, 640, 480}},
        {"whole scale filling the height", 800, 600, 1920, 1200, FIT_WHOLE_SCALE, {160, 0, 1600, 1200}},
        {"whole scale, the height decides", 800, 600, 1920, 1199, FIT_WHOLE_SCALE, {560, 299, 800, 600}},
        {"whole scale on the picture's own size", 640, 480, 640, 480, FIT_WHOLE_SCALE, {0, 0, 640, 480}},
        {"fill on 16:9: bars at the sides", 640, 480, 1920, 1080, FIT_FILL, {240, 0, 1440, 1080}},
        {"fill on a tall display: bars above and below", 640, 480, 1080, 1920, FIT_FILL, {0, 555, 1080, 810}},
        {"fill on the same shape: the whole display", 640, 480, 2048, 1536, FIT_FILL, {0, 0, 2048, 1536}},
        {"1:1 on 1920 x 1080", 640, 480, 1920, 1080, FIT_ONE_TO_ONE, {640, 300, 640, 480}},
        {"a display smaller than the picture: 1:1, cut", 640, 480, 600, 400, FIT_WHOLE_SCALE, {-20, -40, 640, 480}},
        {"no picture", 0, 0, 1920, 1080, FIT_FILL, {0, 0, 0, 0}},
    };
    for (const PlaceCase& c : cases) {
        const PicturePlace p = place_picture(c.pw, c.ph, c.dw, c.dh, c.fit);
        EXPECT_EQ(p.x, c.place.x) << c.what;
        EXPECT_EQ(p.y, c.place.y) << c.what;
        EXPECT_EQ(p.w, c.place.w) << c.what;
        EXPECT_EQ(p.h, c.place.h) << c.what;
    }
}

TEST(WindowScale, TheLargestFitsTheDesktopAndTheDefaultFitsEightyPercent)
{
    struct Case {
        int pw, ph, desktop_w, desktop_h;
        int largest, by_default;
    };
    const Case cases[] = {
        {640, 480, 1920, 1080, 2, 1},   // 1280 x 960 fits the desktop, not 1536 x 864
        {640, 480, 3840, 2160, 4, 3},   // 1920 x 1440 fits 3072 x 1728
        {640, 480, 1920, 1200, 2, 2},   // 1280 x 960 fits 1536 x 960 exactly
        {640, 480, 1024, 768, 1, 1},
        {640, 480, 600, 400, 1, 1},     // never below 1
        {320, 240, 2560, 1440, 6, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largest_window_scale(c.pw, c.ph, c.desktop_w, c.desktop_h), c.largest) << c.desktop_w << " x " << c.desktop_h;
        EXPECT_EQ(default_window_scale(c.pw, c.ph, c.desktop_w, c.desktop_h), c.by_default) << c.desktop_w << " x " << c.desktop_h;
    }
}

// The test binary's window (640 x 480) stands for a display; a picture of 320 x 240 is shown on it at 2.
class ScaledPicture : public testing::Test {
protected:
    void SetUp() override
    {
        display = screen;
        ASSERT_TRUE(begin_scaled_picture(320, 240, FIT_WHOLE_SCALE));
    }
    void TearDown() override
    {
        end_scaled_picture();
        animation_method = METHOD_DIRTY_RECTANGLES;
    }
    BITMAP* display = nullptr;
};

TEST_F(ScaledPicture, ThePictureStandsForTheScreenUntilItEnds)
{
    EXPECT_TRUE(picture_scaled());
    EXPECT_NE(screen, display);
    EXPECT_EQ(SCREEN_W, 320);
    EXPECT_EQ(SCREEN_H, 240);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(display_bitmap(), display);
    EXPECT_EQ(shown_bitmap(), screen) << "dialogs draw on the picture";
    const PicturePlace p = picture_place();
    EXPECT_EQ(p.w, 640);
    EXPECT_EQ(p.h, 480);
    end_scaled_picture();
    EXPECT_FALSE(picture_scaled());
    EXPECT_EQ(screen, display);
    EXPECT_EQ(SCREEN_W, 640);
    EXPECT_EQ(display_bitmap(), display);
}

TEST_F(ScaledPicture, ADialogIsCentredInThePicture)
{
    DIALOG dialog[] = {
        {d_box_proc, 500, 500, 100, 60, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {d_box_proc, 510, 520, 20, 10, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    centre_dialog_in_picture(dialog);
    EXPECT_EQ(dialog[0].x, (320 - 100) / 2);
    EXPECT_EQ(dialog[0].y, (240 - 60) / 2);
    EXPECT_EQ(dialog[1].x, dialog[0].x + 10) << "the objects keep their places in the dialog";
    EXPECT_EQ(dialog[1].y, dialog[0].y + 20);
}

// A double-buffered frame lands in the picture and on the display at twice its size; the display around
// the picture stays black.
TEST_F(ScaledPicture, ADoubleBufferedFrameReachesTheDisplayScaled)
{
    animation_method = METHOD_DOUBLE_BUFFERED;
    BITMAP* const saved_back_buffer = back_buffer;
    back_buffer = create_bitmap(320, 240);
    ASSERT_NE(back_buffer, nullptr);
    BITMAP* frame = begin_frame();
    ASSERT_EQ(frame, back_buffer);
    const int white = makecol(255, 255, 255);
    putpixel(frame, 10, 20, white);
    show_frame(frame);
    EXPECT_EQ(getpixel(screen, 10, 20), white) << "the picture holds the frame";
    for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++) EXPECT_EQ(getpixel(display, 20 + dx, 40 + dy), white) << dx << ", " << dy;
    EXPECT_EQ(getpixel(display, 22, 40), 0);
    EXPECT_EQ(getpixel(display, 19, 41), 0);
    destroy_bitmap(back_buffer);
    back_buffer = saved_back_buffer;
}

// Waits up to five seconds for the display pixel (x, y) to take colour c, as the follower brings the picture
// over between frames.
bool display_turns(BITMAP* display, int x, int y, int c)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        acquire_bitmap(display);
        const bool there = getpixel(display, x, y) == c;
        release_bitmap(display);
        if (there) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// What a screen draws straight on the picture (a dialog) reaches the display between frames, and so it does
// when it is drawn again exactly as before after frames covered it (the settings screen opened twice).
TEST_F(ScaledPicture, DrawingStraightOnThePictureReachesTheDisplayEachTime)
{
    animation_method = METHOD_DOUBLE_BUFFERED;
    BITMAP* const saved_back_buffer = back_buffer;
    back_buffer = create_bitmap(320, 240);
    ASSERT_NE(back_buffer, nullptr);
    const int white = makecol(255, 255, 255);
    for (int visit = 0; visit < 2; visit++) {
        clear_bitmap(back_buffer);
        show_frame(begin_frame());  // the screen below: a black frame
        EXPECT_EQ(getpixel(display, 100, 60), 0) << "visit " << visit;
        rectfill(screen, 50, 30, 60, 40, white);  // the dialog, straight on the picture
        EXPECT_TRUE(display_turns(display, 100, 60, white)) << "visit " << visit;
    }
    destroy_bitmap(back_buffer);
    back_buffer = saved_back_buffer;
}

// A screen that takes a while over each picture it draws straight on the picture (here in ten bands of rows
// a moment apart, then a pause, in turn white and red) is brought over whole: a look at the display, taken
// under the display lock as the follower copies under it, never finds two colours in the picture. Sampled
// all the while the screen draws; the display must also have shown both colours, or nothing was seen.
TEST_F(ScaledPicture, TheFollowerBringsOverOnlyWholePictures)
{
    const int colours[2] = {makecol(255, 255, 255), makecol(255, 0, 0)};
    std::atomic<bool> drawing{true};
    std::atomic<int> torn{0}, shown_white{0}, shown_red{0};
    std::thread looker([&] {
        while (drawing.load()) {
            acquire_bitmap(display);
            const int top = getpixel(display, 10, 0), middle = getpixel(display, 330, 240), bottom = getpixel(display, 630, 479);
            release_bitmap(display);
            if (top != middle || middle != bottom) torn++;
            if (top == colours[0]) shown_white++;
            if (top == colours[1]) shown_red++;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int picture = 0; std::chrono::steady_clock::now() < until; picture++) {
        for (int band = 0; band < 10; band++) {
            rectfill(screen, 0, band * 24, 319, band * 24 + 23, colours[picture % 2]);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    drawing.store(false);
    looker.join();
    EXPECT_EQ(torn.load(), 0) << "looks at the display that found a picture half drawn";
    EXPECT_GT(shown_white.load(), 0);
    EXPECT_GT(shown_red.load(), 0);
}

// A screen that stretches pictures itself straight onto the picture (the title's logo zooming in, here a
// gradient growing in the left half) while the follower brings the picture over: the library's stretch
// keeps what it is drawing in static variables, and two at once draw each other's sizes. The picture's
// right half must stay black, and once the drawing stands the display shows the picture exactly, twice its
// size.
TEST_F(ScaledPicture, AScreenStretchingBesideTheFollowerDrawsOnlyWhereItMeans)
{
    BITMAP* logo = create_bitmap(160, 64);
    ASSERT_NE(logo, nullptr);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 160; x++) putpixel(logo, x, y, makecol(x * 255 / 160 + 1, y * 4, 200));
    const auto start = std::chrono::steady_clock::now();
    for (int e = 1; e < 80;) {
        stretch_blit(logo, screen, 0, 0, 160, 64, 80 - e, 120 - 32 * e / 80 - 16, 2 * e, 64 * e / 80);
        e = 1 + static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() / 8);
    }
    destroy_bitmap(logo);
    int right_half_lit = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 170; x < 320; x++) right_half_lit += getpixel(screen, x, y) != 0;
    EXPECT_EQ(right_half_lit, 0) << "pixels drawn beyond the stretch's own place";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int differing = -1;
    while (differing != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        differing = 0;
        acquire_bitmap(display);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) differing += getpixel(display, x, y) != getpixel(screen, x / 2, y / 2);
        release_bitmap(display);
    }
    EXPECT_EQ(differing, 0) << "display pixels that are not the picture's, twice its size";
}

// At a scale that is not a whole number ("Fill": 300 x 200 on 640 x 480 is 640 x 426 at 2.13) the follower
// brings every picture over to the whole of its place, its last column and row too, and nothing beside it.
TEST(ScaledFill, TheFollowerCoversThePlaceToItsLastColumn)
{
    BITMAP* const display = screen;
    ASSERT_TRUE(begin_scaled_picture(300, 200, FIT_FILL));
    const PicturePlace p = picture_place();
    ASSERT_EQ(p.w, 640);
    ASSERT_EQ(p.h, 426);
    for (const int colour : {makecol(255, 255, 255), makecol(255, 0, 0)}) {
        clear_to_color(screen, colour);
        EXPECT_TRUE(display_turns(display, p.x + p.w - 1, p.y + p.h - 1, colour));
        int off = 0, beside = 0;
        acquire_bitmap(display);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                const int c = getpixel(display, x, y);
                if (inside && c != colour) off++;
                if (!inside && c != 0) beside++;
            }
        release_bitmap(display);
        EXPECT_EQ(off, 0) << "pixels of the place not the picture's";
        EXPECT_EQ(beside, 0) << "pixels lit beside the place";
    }
    end_scaled_picture();
}

// The start-up dialogs: the library centres a dialog on its own screen, the display; the picture they draw
// on has the display's size, and its middle is shown scaled, so the dialog stands scaled in the middle of
// the display.
TEST(ScaledDialogs, TheLibrarysCentredDialogIsShownScaledInTheMiddle)
{
    BITMAP* const display = screen;
    ASSERT_TRUE(begin_scaled_dialogs(320, 240, FIT_WHOLE_SCALE));
    EXPECT_EQ(SCREEN_W, 640) << "the dialogs' picture has the display's size";
    EXPECT_EQ(SCREEN_H, 480);
    const PicturePlace p = picture_place();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.w, 640) << "the middle 320 x 240 at twice its size";
    DIALOG dialog[] = {
        {d_box_proc, 0, 0, 100, 60, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
        {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    };
    centre_dialog(dialog);  // the library's own, as its mode selector and alerts use it
    EXPECT_EQ(dialog[0].x, 270);
    EXPECT_EQ(dialog[0].y, 210);
    const int white = makecol(255, 255, 255);
    rectfill(screen, dialog[0].x, dialog[0].y, dialog[0].x + 99, dialog[0].y + 59, white);
    // The box stands at (110, 90) of the middle, which lands at (220, 180) on the display, 200 x 120.
    EXPECT_TRUE(display_turns(display, 220, 180, white));
    EXPECT_TRUE(display_turns(display, 419, 299, white));
    acquire_bitmap(display);
    EXPECT_EQ(getpixel(display, 219, 180), 0);
    EXPECT_EQ(getpixel(display, 420, 299), 0);
    EXPECT_EQ(getpixel(display, 419, 300), 0);
    release_bitmap(display);
    end_scaled_picture();
    EXPECT_EQ(screen, display);
    EXPECT_EQ(SCREEN_W, 640);
}

// Lit pixels of the display in (x, y, w, h), read under the display lock.
int lit_on_display(BITMAP* display, int x, int y, int w, int h)
{
    int lit = 0;
    acquire_bitmap(display);
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) lit += getpixel(display, i, j) != 0;
    release_bitmap(display);
    return lit;
}

// Waits up to five seconds for the display's area to have lit pixels (lit) or none.
bool area_turns(BITMAP* display, int x, int y, int w, int h, bool lit)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if ((lit_on_display(display, x, y, w, h) > 0) == lit) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The GUI's pointer while the dialogs are scaled: the library draws nothing into the picture where the
// mouse stands on the display (a place the picture shows elsewhere); the arrow stands on the display where
// the mouse points in the picture, at the picture's scale, and goes with the dialog.
TEST(ScaledDialogs, ThePointerStandsOnTheDisplayWhereTheMousePointsInThePicture)
{
    BITMAP* const display = screen;
    ASSERT_EQ(install_mouse() >= 0, true);
    ASSERT_TRUE(begin_scaled_dialogs(320, 240, FIT_WHOLE_SCALE));  // the middle 320 x 240 at twice its size
    begin_dialog_pointer();
    show_mouse(screen);  // as the GUI does while a dialog runs
    position_mouse(300, 200);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((mouse_x != 300 || mouse_y != 200) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(mouse_x, 300);
    // The display's (300, 200) is the middle's (150, 100), the picture's (310, 220).
    EXPECT_EQ(gui_mouse_x(), 310);
    EXPECT_EQ(gui_mouse_y(), 220);
    EXPECT_TRUE(area_turns(display, 296, 196, 24, 32, true)) << "the arrow where the mouse points";
    EXPECT_EQ(lit_on_display(display, 0, 0, 280, 480), 0) << "nothing where the library would have drawn it";
    int lit_in_picture = 0;
    for (int y = 190; y < 240; y++)
        for (int x = 290; x < 330; x++) lit_in_picture += getpixel(screen, x, y) != 0;
    EXPECT_EQ(lit_in_picture, 0) << "the library draws no pointer into the picture";
    show_mouse(nullptr);
    end_dialog_pointer();
    EXPECT_TRUE(area_turns(display, 296, 196, 24, 32, false)) << "the arrow goes with the dialog";
    end_scaled_picture();
    remove_mouse();
}

}  // namespace
}  // namespace vexmoor
