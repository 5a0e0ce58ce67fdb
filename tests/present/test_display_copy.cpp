// test_display_copy.cpp -- the picture converted and enlarged onto a 32-bit display in one pass gives the
// display exactly what the library's stretch at the picture's depth followed by its own conversion for the
// X server gave it: every colour of both depths, whole scales, areas of the picture, and areas cut by the
// display's edges.
// Built on GoogleTest.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <random>

#include <gtest/gtest.h>

#include "present/display_copy.h"
#include "present/present.h"
#include "present/scaled_display.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

constexpr int DISPLAY_W = 400, DISPLAY_H = 300;

// The library's conversion tables are its screen's while the screen is of another depth than the X
// server's: the tests run in a 32-bit window, as the game's scaled display is, where the library keeps
// none of its own.
class DisplayCopy : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::set_test_mode(640, 480, 32)); }
    void TearDown() override { test::restore_default_mode(); }
};

// A picture of w x h of pixels drawn by a fixed generator from every value of the depth (a 15-bit pixel
// has no top bit).
BITMAP* noise_picture(int depth, int w, int h, unsigned seed)
{
    BITMAP* picture = create_bitmap_ex(depth, w, h);
    const unsigned values = depth == 15 ? 0x7fff : 0xffff;
    std::minstd_rand random(seed);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            reinterpret_cast<std::uint16_t*>(picture->line[y])[x] = static_cast<std::uint16_t>(random() & values);
    return picture;
}

// What the display showed before: the area stretched (or copied) by the library onto a display of the
// picture's depth, and that display converted to 32 bits by the library's conversion for the X server.
BITMAP* library_display(BITMAP* picture, BITMAP* before, int sx, int sy, int w, int h, int dx, int dy, int dw, int dh)
{
    const int depth = bitmap_color_depth(picture);
    BITMAP* shallow = create_bitmap_ex(depth, before->w, before->h);
    BITMAP* deep = create_bitmap_ex(32, before->w, before->h);
    blit(before, deep, 0, 0, 0, 0, before->w, before->h);
    clear_bitmap(shallow);
    if (dw == w && dh == h)
        blit(picture, shallow, sx, sy, dx, dy, w, h);
    else
        stretch_blit(picture, shallow, sx, sy, w, h, dx, dy, dw, dh);
    // Only the area the copy reached is converted, as the library's screen update converts only that.
    const int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    const int x1 = std::min(dx + dw, before->w), y1 = std::min(dy + dh, before->h);
    if (x1 > x0 && y1 > y0) {
        COLORCONV_BLITTER_FUNC* convert = _get_colorconv_blitter(depth, 32);
        GRAPHICS_RECT from = {x1 - x0, y1 - y0, static_cast<int>(shallow->line[1] - shallow->line[0]),
                              shallow->line[y0] + x0 * 2};
        GRAPHICS_RECT to = {x1 - x0, y1 - y0, static_cast<int>(deep->line[1] - deep->line[0]), deep->line[y0] + x0 * 4};
        convert(&from, &to);
        _release_colorconv_blitter(convert);
    }
    destroy_bitmap(shallow);
    return deep;
}

// The first pixel where two 32-bit displays differ (the low 24 bits, the X server's), or "" when none does.
std::string first_difference(BITMAP* a, BITMAP* b)
{
    for (int y = 0; y < std::min(a->h, b->h); y++)
        for (int x = 0; x < std::min(a->w, b->w); x++) {
            const std::uint32_t pa = reinterpret_cast<std::uint32_t*>(a->line[y])[x] & 0xffffff;
            const std::uint32_t pb = reinterpret_cast<std::uint32_t*>(b->line[y])[x] & 0xffffff;
            if (pa != pb) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %06x, the library's %06x", x, y, pa, pb);
                return text;
            }
        }
    return "";
}

struct CopyCase {
    const char* what;
    int pw, ph;               // the picture
    int sx, sy, w, h;         // the area copied
    int dx, dy, scale;        // where it lands
};

TEST_F(DisplayCopy, TheDisplayGetsWhatTheLibrarysStretchAndConversionGaveIt)
{
    const CopyCase cases[] = {
        {"every value of the depth 1:1", 256, 256, 0, 0, 256, 256, 0, 0, 1},
        {"a whole picture at 2, centred", 160, 120, 0, 0, 160, 120, 40, 30, 2},
        {"a band of rows at 2", 160, 120, 0, 37, 160, 9, 40, 30 + 74, 2},
        {"an area inside at 3", 120, 90, 17, 5, 33, 61, 20 + 51, 15, 3},
        {"a whole picture at 5, the scale without a loop of its own", 80, 60, 0, 0, 80, 60, 0, 0, 5},
        {"cut by the left and top edges 1:1 (a display smaller than the picture)", 440, 320, 0, 0, 440, 320, -20, -10, 1},
        {"cut by the right and bottom edges 1:1", 160, 120, 100, 80, 60, 40, 370, 280, 1},
        {"wholly off the display", 160, 120, 0, 0, 20, 20, DISPLAY_W, 0, 2},
    };
    for (const int depth : {15, 16}) {
        ASSERT_TRUE(begin_display_conversion(depth, DISPLAY_W, DISPLAY_H, 256, 256));
        for (const CopyCase& c : cases) {
            SCOPED_TRACE(testing::Message() << depth << " bits: " << c.what);
            BITMAP* picture = noise_picture(depth, c.pw, c.ph, 7);
            if (c.pw == 256 && c.ph == 256) {
                for (int i = 0; i < 65536; i++)
                    reinterpret_cast<std::uint16_t*>(picture->line[i >> 8])[i & 255] =
                        static_cast<std::uint16_t>(depth == 15 ? i & 0x7fff : i);
            }
            // The display holds something already, which the copy must leave alone outside its area.
            BITMAP* before = create_bitmap_ex(32, DISPLAY_W, DISPLAY_H);
            clear_to_color(before, 0x123456);
            BITMAP* display = create_bitmap_ex(32, DISPLAY_W, DISPLAY_H);
            blit(before, display, 0, 0, 0, 0, DISPLAY_W, DISPLAY_H);
            ASSERT_TRUE(display_conversion_for(picture, display));
            copy_converted(picture, display, c.sx, c.sy, c.w, c.h, c.dx, c.dy, c.scale);
            BITMAP* expected = library_display(picture, before, c.sx, c.sy, c.w, c.h, c.dx, c.dy, c.w * c.scale, c.h * c.scale);
            EXPECT_EQ(first_difference(display, expected), "");
            destroy_bitmap(expected);
            destroy_bitmap(display);
            destroy_bitmap(before);
            destroy_bitmap(picture);
        }
        end_display_conversion();
    }
}

TEST_F(DisplayCopy, OnlyAPictureOfTheConvertedDepthGoesOntoA32BitDisplay)
{
    BITMAP* picture16 = create_bitmap_ex(16, 8, 8);
    BITMAP* picture15 = create_bitmap_ex(15, 8, 8);
    BITMAP* display32 = create_bitmap_ex(32, 16, 16);
    BITMAP* display16 = create_bitmap_ex(16, 16, 16);
    EXPECT_FALSE(display_conversion_for(picture16, display32)) << "no table made yet";
    ASSERT_TRUE(begin_display_conversion(16, 16, 16, 8, 8));
    EXPECT_TRUE(display_conversion_for(picture16, display32));
    EXPECT_FALSE(display_conversion_for(picture15, display32)) << "the table is the 16-bit one";
    EXPECT_FALSE(display_conversion_for(picture16, display16)) << "a display of the picture's depth: the library copies";
    end_display_conversion();
    EXPECT_FALSE(display_conversion_for(picture16, display32));
    EXPECT_FALSE(begin_display_conversion(32, 16, 16, 8, 8)) << "only 15- and 16-bit pictures are converted";
    EXPECT_FALSE(begin_display_conversion(8, 16, 16, 8, 8));
    for (BITMAP* b : {picture16, picture15, display32, display16}) destroy_bitmap(b);
}

// Copies onto the display itself keep what it shows: a row the picture holds as the display shows it is
// not brought over again (a mark put on the display there stays), a changed row is, and after the display
// was drawn on otherwise, or a copy went onto another surface, every row is brought over again.
TEST_F(DisplayCopy, ARowTheDisplayShowsAlreadyIsBroughtOverOnlyWhenItChanged)
{
    constexpr int PW = 160, PH = 120, DX = 40, DY = 30, SCALE = 2;
    ASSERT_TRUE(begin_display_conversion(16, DISPLAY_W, DISPLAY_H, PW, PH));
    BITMAP* picture = noise_picture(16, PW, PH, 3);
    BITMAP* display = create_bitmap_ex(32, DISPLAY_W, DISPLAY_H);
    BITMAP* page = create_bitmap_ex(32, DISPLAY_W, DISPLAY_H);
    clear_bitmap(display);
    constexpr int MARK = 0x00ff00ff;
    auto mark_row = [&](int row) { hline(display, DX, DY + SCALE * row, DX + SCALE * PW - 1, MARK); };
    auto marked = [&](int row) { return getpixel(display, DX + 7, DY + SCALE * row) == MARK; };
    auto expect_shows_picture = [&](const char* when) {
        BITMAP* black = create_bitmap_ex(32, DISPLAY_W, DISPLAY_H);
        clear_bitmap(black);
        BITMAP* expected = library_display(picture, black, 0, 0, PW, PH, DX, DY, PW * SCALE, PH * SCALE);
        EXPECT_EQ(first_difference(display, expected), "") << when;
        destroy_bitmap(expected);
        destroy_bitmap(black);
    };
    auto copy_whole = [&] { copy_converted(picture, display, 0, 0, PW, PH, DX, DY, SCALE, true); };

    copy_whole();
    expect_shows_picture("the first copy");
    mark_row(20);
    for (int y = 5; y < 10; y++) putpixel(picture, 3 * y, y, 0x1234);
    putpixel(picture, 100, 40, 0xffff);
    copy_whole();
    EXPECT_TRUE(marked(20)) << "a row the picture holds as shown is left alone";
    copy_converted(picture, display, 0, 20, PW, 1, DX, DY + SCALE * 20, SCALE, true);
    EXPECT_TRUE(marked(20)) << "nor by a copy of that row alone";
    forget_shown_picture();
    copy_whole();
    expect_shows_picture("the changed rows brought over, every row after forgetting");

    // An area of the picture: its changed pixels come, the rows it leaves out are not compared.
    mark_row(70);
    putpixel(picture, 30, 50, 0x4321);
    copy_converted(picture, display, 10, 40, 40, 20, DX + SCALE * 10, DY + SCALE * 40, SCALE, true);
    EXPECT_TRUE(marked(70));
    mark_row(70);  // brought back below
    forget_shown_picture();
    copy_whole();
    expect_shows_picture("after an area");

    // A copy onto another surface forgets what the display shows.
    copy_converted(picture, page, 0, 0, PW, PH, DX, DY, SCALE);
    mark_row(90);
    copy_whole();
    EXPECT_FALSE(marked(90));
    expect_shows_picture("after a copy onto a page");

    for (BITMAP* b : {picture, display, page}) destroy_bitmap(b);
    end_display_conversion();
}

// The whole picture shown on the game's 32-bit display, at each fit: a whole scale converted and enlarged in
// one pass, a scale that is not whole stretched by the library at the picture's depth and then converted.
TEST_F(DisplayCopy, EveryFitShowsOnA32BitDisplayWhatTheLibraryShowed)
{
    struct FitCase {
        const char* what;
        int pw, ph;
        PictureFit fit;
    };
    const FitCase cases[] = {
        {"whole scale 2", 300, 200, FIT_WHOLE_SCALE},
        {"fill, a scale of 2.13", 300, 200, FIT_FILL},
        {"1:1", 300, 200, FIT_ONE_TO_ONE},
        {"whole scale 3", 200, 150, FIT_WHOLE_SCALE},
    };
    BITMAP* const display = screen;
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        set_color_depth(16);  // the game's pictures, on the 32-bit display
        ASSERT_TRUE(begin_scaled_picture(c.pw, c.ph, c.fit));
        BITMAP* noise = noise_picture(16, c.pw, c.ph, 11);
        blit(noise, screen, 0, 0, 0, 0, c.pw, c.ph);
        show_picture_on(display);
        const PicturePlace p = picture_place();
        BITMAP* black = create_bitmap_ex(32, 640, 480);
        clear_bitmap(black);
        BITMAP* shown = create_bitmap_ex(32, 640, 480);
        acquire_bitmap(display);
        blit(display, shown, 0, 0, 0, 0, 640, 480);
        release_bitmap(display);
        end_scaled_picture();
        BITMAP* expected = library_display(noise, black, 0, 0, c.pw, c.ph, p.x, p.y, p.w, p.h);
        EXPECT_EQ(first_difference(shown, expected), "");
        for (BITMAP* b : {noise, black, shown, expected}) destroy_bitmap(b);
    }
}

}  // namespace
}  // namespace vexmoor
