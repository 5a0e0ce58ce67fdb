// test_dialog_display.cpp -- how the start-up dialogs are shown: at the scale the game's picture will have
// on the remembered kind of display (fullscreen by its Picture fit, a window by its scale), in the middle of
// a picture of the display's size; unscaled, in a 320 x 240 mode, where the game's picture is shown 1:1.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "present/present.h"
#include "program/dialog_display.h"

namespace vexmoor {
namespace {

struct PlanCase {
    const char* what;
    bool windowed;
    int game_w, game_h, fit, display_w, display_h;
    DialogDisplay plan;
};

TEST(DialogDisplay, TheDialogsAreShownAsTheGamesPictureWillBe)
{
    const PlanCase cases[] = {
        {"fullscreen on 3840 x 2160, whole scale: the display's size, the game's picture in the middle", false, 640,
         480, FIT_WHOLE_SCALE, 3840, 2160, {false, 3840, 2160, true, 640, 480, FIT_WHOLE_SCALE}},
        {"fullscreen on 1920 x 1080, fill", false, 640, 480, FIT_FILL, 1920, 1080,
         {false, 1920, 1080, true, 640, 480, FIT_FILL}},
        {"fullscreen on 1024 x 768: the picture 1:1, the dialogs as ever", false, 640, 480, FIT_WHOLE_SCALE, 1024,
         768, {false, 320, 240, false, 320, 240, FIT_WHOLE_SCALE}},
        {"fullscreen, Picture 1:1", false, 640, 480, FIT_ONE_TO_ONE, 3840, 2160,
         {false, 320, 240, false, 320, 240, FIT_WHOLE_SCALE}},
        {"a window of three pictures: the window's size", true, 640, 480, FIT_FILL, 1920, 1440,
         {true, 1920, 1440, true, 640, 480, FIT_WHOLE_SCALE}},
        {"a window of one picture: 320 x 240 as ever", true, 640, 480, FIT_WHOLE_SCALE, 640, 480,
         {true, 320, 240, false, 320, 240, FIT_WHOLE_SCALE}},
        {"a game smaller than the dialogs: the view holds them", false, 320, 200, FIT_WHOLE_SCALE, 1920, 1080,
         {false, 1920, 1080, true, 320, 240, FIT_WHOLE_SCALE}},
        {"a game as large as the desktop: unscaled", false, 1920, 1080, FIT_WHOLE_SCALE, 1920, 1080,
         {false, 320, 240, false, 320, 240, FIT_WHOLE_SCALE}},
        {"a damaged fit: whole scale", false, 640, 480, 7, 1920, 1080, {false, 1920, 1080, true, 640, 480, FIT_WHOLE_SCALE}},
    };
    for (const PlanCase& c : cases) {
        const DialogDisplay p = plan_dialog_display(c.windowed, c.game_w, c.game_h, c.fit, c.display_w, c.display_h);
        EXPECT_EQ(p.windowed, c.plan.windowed) << c.what;
        EXPECT_EQ(p.mode_w, c.plan.mode_w) << c.what;
        EXPECT_EQ(p.mode_h, c.plan.mode_h) << c.what;
        EXPECT_EQ(p.scaled, c.plan.scaled) << c.what;
        EXPECT_EQ(p.view_w, c.plan.view_w) << c.what;
        EXPECT_EQ(p.view_h, c.plan.view_h) << c.what;
        EXPECT_EQ(p.fit, c.plan.fit) << c.what;
    }
}

}  // namespace
}  // namespace vexmoor
