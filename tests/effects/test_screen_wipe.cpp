// test_screen_wipe.cpp -- the wipe on the real screen: it starts at once for beat -1, and a key already in
// the keyboard buffer stops it before anything is drawn and stays in the buffer.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdint>

#include "effects/effects.h"
#include "shell/shell.h"

namespace vexmoor::test {
namespace {

int pixels_of_colour(int colour)
{
    int n = 0;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) n += getpixel(screen, x, y) == colour;
    return n;
}

// Leaves the generator where its next draw picks the given script.
void next_script_will_be(int script)
{
    for (;;) {
        const std::uint32_t state = rand_state();
        if ((vexmoor::rand() & 3) == script) {
            set_rand_state(state);
            return;
        }
    }
}

class ScreenWipe : public testing::Test {
protected:
    void SetUp() override
    {
        clear_keybuf();
        white = makecol(255, 255, 255);
        clear_to_color(screen, white);
    }
    void TearDown() override { clear_keybuf(); }
    int white = 0;
};

TEST_F(ScreenWipe, BeatMinusOneStartsAtOnceAndBlacksOutTheScreen)
{
    ASSERT_LT(midi_pos, 0);  // no music plays in the tests
    next_script_will_be(1);  // the bars: no pauses
    EXPECT_EQ(run_screen_wipe(-1), 0);
    EXPECT_EQ(pixels_of_colour(0), SCREEN_W * SCREEN_H);
}

TEST_F(ScreenWipe, AWaitingKeyStopsItBeforeAnythingIsDrawn)
{
    for (int beat : {-1, 5}) {
        simulate_keypress((KEY_SPACE << 8) | ' ');
        const std::uint32_t state = rand_state();
        EXPECT_EQ(run_screen_wipe(beat), -1) << beat;
        EXPECT_EQ(pixels_of_colour(white), SCREEN_W * SCREEN_H) << beat;
        EXPECT_TRUE(keypressed()) << beat;  // the key is left for the caller
        clear_keybuf();
        if (beat == 5) {
            EXPECT_EQ(rand_state(), state);  // stopped while waiting: no script was picked
        }
    }
}

}  // namespace
}  // namespace vexmoor::test
