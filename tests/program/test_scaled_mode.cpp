// test_scaled_mode.cpp -- the game's mode on a display larger than the picture: on a desktop of 32 bits
// the display is set at 32 bits while the picture keeps the depth asked for and the pixel layout a mode of
// its own depth has (red at the top), and a colour drawn on the picture reaches the display as that colour.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "present/present.h"
#include "present/scaled_display.h"
#include "program/startup.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

class ScaledMode : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        int desktop_w = 0, desktop_h = 0;
        if (desktop_color_depth() != 32 || get_desktop_resolution(&desktop_w, &desktop_h) != 0 || desktop_w < 640 ||
            desktop_h < 480)
            GTEST_SKIP() << "needs a desktop of 32 bits and at least 640 x 480";
        saved_scale = settings.window_scale;
        settings.window_scale = 2;
        animation_method = METHOD_DOUBLE_BUFFERED;
    }
    void TearDown() override
    {
        settings.window_scale = saved_scale;
        animation_method = METHOD_DIRTY_RECTANGLES;
        restore_default_mode();
    }
    int saved_scale = 0;
};

TEST_P(ScaledMode, TheDisplayHas32BitsAndThePictureItsOwnDepthAndLayout)
{
    const int depth = GetParam();
    ASSERT_TRUE(set_game_mode(GFX_AUTODETECT_WINDOWED, 320, 240, depth, animation_method)) << allegro_error;
    ASSERT_TRUE(picture_scaled());
    BITMAP* display = display_bitmap();
    EXPECT_EQ(bitmap_color_depth(display), 32);
    EXPECT_EQ(display->w, 640);
    EXPECT_EQ(bitmap_color_depth(screen), depth);
    EXPECT_EQ(get_color_depth(), depth) << "what the game loads and makes has the picture's depth";
    // The layout of a mode of the picture's own depth on X11, which the display's conversion reads.
    EXPECT_EQ(makecol(255, 0, 0), depth == 16 ? 0xf800 : 0x7c00);
    EXPECT_EQ(makecol(0, 255, 0), depth == 16 ? 0x07e0 : 0x03e0);
    EXPECT_EQ(makecol(0, 0, 255), 0x001f);

    struct Colour {
        int r, g, b;
    };
    const Colour colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}};
    for (int i = 0; i < 5; i++) {
        const Colour& c = colours[i];
        rectfill(screen, 10 * i, 20, 10 * i + 9, 29, makecol(c.r, c.g, c.b));
    }
    show_picture_on(display);
    acquire_bitmap(display);
    for (int i = 0; i < 5; i++) {
        const Colour& c = colours[i];
        const int shown = getpixel(display, 2 * (10 * i + 5), 2 * 25);
        EXPECT_EQ(getr32(shown), c.r) << i;
        EXPECT_EQ(getg32(shown), c.g) << i;
        EXPECT_EQ(getb32(shown), c.b) << i;
    }
    release_bitmap(display);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScaledMode, testing::Values(16, 15), [](const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "_bits";
});

}  // namespace
}  // namespace vexmoor::test
