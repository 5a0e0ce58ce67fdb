// test_window_kind.cpp -- switching between fullscreen and a window under each strategy that works on X11:
// the same size, the strategy's pages made again in the new mode and usable, the palette kept, and the new
// kind remembered for the next start.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "present/present.h"
#include "program/remembered_choices.h"
#include "program/startup.h"
#include "program/window_kind.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

// A game's mode in a window under the strategy, its pages built, the choices file in a private folder.
class WindowKindSwitch : public testing::TestWithParam<AnimationMethod> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexmoor-window-kind.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        animation_method = GetParam();
        ASSERT_TRUE(set_game_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 16, animation_method)) << allegro_error;
        char problem[160];
        ASSERT_TRUE(build_strategy_pages(animation_method, problem, sizeof problem)) << problem;
    }
    void TearDown() override
    {
        for (BITMAP*& page : video_page) page = nullptr;  // gone with the mode restored below
        current_page = 0;
        animation_method = METHOD_DIRTY_RECTANGLES;
        restore_default_mode();
        unsetenv("XDG_CONFIG_HOME");
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    // The picture is 640 x 480 at 16 bits, the strategy has its pages, each a distinct video bitmap of the
    // display's size (the X screen's in fullscreen, where the picture is shown scaled) that can be drawn on
    // and shown, and page 0 is the one on the screen.
    static void expect_strategy_ready(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(SCREEN_W, 640);
        EXPECT_EQ(SCREEN_H, 480);
        EXPECT_EQ(bitmap_color_depth(screen), 16);
        EXPECT_EQ(current_page, 0);
        const int pages = video_pages_for(animation_method);
        for (int i = 0; i < 3; i++) {
            if (i >= pages) {
                EXPECT_EQ(video_page[i], nullptr) << "page " << i;
                continue;
            }
            ASSERT_NE(video_page[i], nullptr) << "page " << i;
            EXPECT_TRUE(is_video_bitmap(video_page[i])) << "page " << i;
            EXPECT_EQ(video_page[i]->w, gfx_driver->w);
            EXPECT_EQ(video_page[i]->h, gfx_driver->h);
            for (int j = 0; j < i; j++) EXPECT_NE(video_page[i], video_page[j]) << "pages " << j << " and " << i;
            const int colour = makecol(255, 255, 0);
            putpixel(video_page[i], 10, 10, colour);
            EXPECT_EQ(getpixel(video_page[i], 10, 10), colour) << "page " << i;
            EXPECT_EQ(show_page(video_page[i]), 0) << "page " << i;
        }
        if (pages > 0) show_page(video_page[0]);
    }

    std::string folder;
    XKeyboardLock keyboard;  // fullscreen grabs the shared X server's keyboard
};

TEST_P(WindowKindSwitch, EachSwitchKeepsTheSizeAndGivesTheStrategyItsPagesAgain)
{
    ASSERT_FALSE(fullscreen_now());
    ASSERT_TRUE(set_fullscreen(true)) << allegro_error;
    EXPECT_TRUE(fullscreen_now());
    expect_strategy_ready("in fullscreen");
    ASSERT_TRUE(set_fullscreen(false)) << allegro_error;
    EXPECT_FALSE(fullscreen_now());
    expect_strategy_ready("in a window again");
}

TEST_P(WindowKindSwitch, ThePaletteSetBeforeTheSwitchStaysSet)
{
    PALETTE palette;
    get_palette(palette);
    palette[7] = RGB{44, 56, 63, 0};
    set_palette(palette);
    ASSERT_TRUE(set_fullscreen(true)) << allegro_error;
    RGB after;
    get_color(7, &after);
    EXPECT_EQ(after.r, 44);
    EXPECT_EQ(after.g, 56);
    EXPECT_EQ(after.b, 63);
}

TEST_P(WindowKindSwitch, TheKindSwitchedToIsTheDriverOfTheNextStartAndTheSettingsStay)
{
    char path[PATH_MAX];
    ASSERT_TRUE(choices_file_path(path, sizeof path));
    const StartChoices started = {GFX_AUTODETECT_WINDOWED, 640, 480, 16, animation_method};
    const Settings settings_before = settings;
    settings.music_volume = 30;
    settings.keys[BIND_FIRE] = KEY_LCONTROL;
    ASSERT_TRUE(save_choices(path, started, settings));
    StartChoices read{};

    ASSERT_TRUE(set_fullscreen(true)) << allegro_error;
    ASSERT_TRUE(load_choices(path, &read));
    EXPECT_EQ(read.card, GFX_AUTODETECT_FULLSCREEN);
    EXPECT_EQ(read.method, animation_method);

    ASSERT_TRUE(set_fullscreen(false)) << allegro_error;
    ASSERT_TRUE(load_choices(path, &read));
    EXPECT_EQ(read.card, GFX_AUTODETECT_WINDOWED);
    EXPECT_EQ(read.width, 640);
    EXPECT_EQ(read.height, 480);
    const Settings kept = load_settings(path);
    EXPECT_EQ(kept.music_volume, 30);
    EXPECT_EQ(kept.keys[BIND_FIRE], KEY_LCONTROL);
    settings = settings_before;
}

std::string strategy_name(const testing::TestParamInfo<AnimationMethod>& info)
{
    switch (info.param) {
    case METHOD_DOUBLE_BUFFERED: return "DoubleBuffered";
    case METHOD_PAGE_FLIPPING: return "PageFlipping";
    case METHOD_DIRTY_RECTANGLES: return "DirtyRectangles";
    default: return "Other";
    }
}

// Synced flips and triple buffering cannot be prepared on X11 at all (the game refuses them at start-up).
INSTANTIATE_TEST_SUITE_P(StrategiesOnX11, WindowKindSwitch,
                         testing::Values(METHOD_DOUBLE_BUFFERED, METHOD_PAGE_FLIPPING, METHOD_DIRTY_RECTANGLES),
                         strategy_name);

}  // namespace
}  // namespace vexmoor::test
