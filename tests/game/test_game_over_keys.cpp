// test_game_over_keys.cpp -- what may end the GAME OVER box: not a press in its first half second, not a
// key or button held since it appeared (until it has come up), anything else at once.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/game_over_keys.h"
#include "shell/shell.h"

namespace vexmoor::test {
namespace {

constexpr long long START = 100000;  // box_clock_ms when the box appears

struct Keys {
    volatile char down[KEY_MAX] = {};
};

TEST(GameOverKeys, APressCountsOnlyAfterHalfASecondAndNotForAKeyHeldSinceTheBoxCame)
{
    static_assert(BOX_DEAF_MS >= 500);
    struct Case {
        const char* what;
        int held_at_start;  // a scancode down when the box appeared, or 0
        bool released;      // it came up after that
        int pressed;        // the scancode pressed
        int ms_after;       // milliseconds since the box appeared
        bool counts;
    } cases[] = {
        {"a tap as the box appears", 0, false, KEY_SPACE, 0, false},
        {"a tap just inside half a second", 0, false, KEY_SPACE, BOX_DEAF_MS - 1, false},
        {"a tap after half a second", 0, false, KEY_SPACE, BOX_DEAF_MS, true},
        {"a tap much later", 0, false, KEY_END, 10 * BOX_DEAF_MS, true},
        {"the repeat of a key held since the box came", KEY_SPACE, false, KEY_SPACE, 10 * BOX_DEAF_MS, false},
        {"another key while one is held", KEY_SPACE, false, KEY_LCONTROL, BOX_DEAF_MS, true},
        {"the held key once it came up and went down again", KEY_SPACE, true, KEY_SPACE, BOX_DEAF_MS, true},
        {"the held key released, pressed again too early", KEY_SPACE, true, KEY_SPACE, 3, false},
        {"a press without a scancode (typed by a program)", 0, false, 0, BOX_DEAF_MS, true},
    };
    for (const Case& c : cases) {
        Keys keys;
        if (c.held_at_start) keys.down[c.held_at_start] = 1;
        BoxKeys box;
        begin_box_keys(&box, keys.down, false, START);
        if (c.released) {
            keys.down[c.held_at_start] = 0;
            release_box_keys(&box, keys.down, false, START + c.ms_after);
            keys.down[c.held_at_start] = 1;  // down again for the press
        }
        EXPECT_EQ(box_press_counts(box, c.pressed, START + c.ms_after), c.counts) << c.what;
    }
}

TEST(GameOverKeys, AJoystickButtonHeldSinceTheBoxCameCountsOnlyOnceItCameUp)
{
    Keys keys;
    BoxKeys box;
    begin_box_keys(&box, keys.down, true, START);
    const long long later = START + BOX_DEAF_MS;
    EXPECT_FALSE(box_button_counts(box, true, later)) << "still held from the fight";
    release_box_keys(&box, keys.down, true, later);
    EXPECT_FALSE(box_button_counts(box, true, later)) << "held on";
    release_box_keys(&box, keys.down, false, later);
    EXPECT_FALSE(box_button_counts(box, false, later)) << "up: nothing pressed";
    EXPECT_TRUE(box_button_counts(box, true, later)) << "pressed again";

    BoxKeys fresh;
    begin_box_keys(&fresh, keys.down, false, START);
    EXPECT_FALSE(box_button_counts(fresh, true, START + BOX_DEAF_MS - 1)) << "in the first half second";
    EXPECT_TRUE(box_button_counts(fresh, true, START + BOX_DEAF_MS));
}

// A key pressed in the first half second and held: the X server's repeats of it come as presses, and the
// finger has not pressed again. Once it comes up, a press counts.
TEST(GameOverKeys, AKeyPressedInTheFirstHalfSecondAndHeldOnDoesNotEndTheBox)
{
    Keys keys;
    BoxKeys box;
    begin_box_keys(&box, keys.down, false, START);
    keys.down[KEY_SPACE] = 1;
    release_box_keys(&box, keys.down, false, START + 3);
    for (int t = BOX_DEAF_MS; t < 4 * BOX_DEAF_MS; t++) {
        release_box_keys(&box, keys.down, false, START + t);
        ASSERT_FALSE(box_press_counts(box, KEY_SPACE, START + t)) << "a repeat at " << t << " ms";
    }
    keys.down[KEY_SPACE] = 0;
    release_box_keys(&box, keys.down, false, START + 4 * BOX_DEAF_MS);
    EXPECT_TRUE(box_press_counts(box, KEY_SPACE, START + 4 * BOX_DEAF_MS + 1)) << "pressed anew";

    BoxKeys late;
    Keys up;
    begin_box_keys(&late, up.down, false, START);
    up.down[KEY_END] = 1;
    release_box_keys(&late, up.down, false, START + BOX_DEAF_MS);
    EXPECT_TRUE(box_press_counts(late, KEY_END, START + BOX_DEAF_MS)) << "pressed after the half second";
}

// The key buffer is emptied either way: a tap in the first half second must not wait there and end the box
// later, nor reach the name entry. The presses are judged against the keys held before the key array is
// looked at: fire held from the fight, its last repeat still in the buffer when it comes up, ends nothing.
TEST(GameOverKeys, TheKeyBufferIsEmptiedAndOnlyACountingPressEndsTheBox)
{
    key[KEY_SPACE] = 1;
    BoxKeys box;
    begin_box_keys(&box, key, false, START);
    clear_key_buffer();

    queue_key(KEY_SPACE << 8 | ' ');
    EXPECT_FALSE(box_keys_end(&box, false, START + 1));
    EXPECT_FALSE(keypressed()) << "a tap in the first half second is dropped";

    queue_key(KEY_SPACE << 8 | ' ');
    EXPECT_FALSE(box_keys_end(&box, false, START + BOX_DEAF_MS)) << "the held key's repeat";
    EXPECT_FALSE(keypressed());

    queue_key(KEY_SPACE << 8 | ' ');
    key[KEY_SPACE] = 0;
    EXPECT_FALSE(box_keys_end(&box, false, START + BOX_DEAF_MS + 20)) << "a repeat read after fire came up";
    EXPECT_FALSE(keypressed());

    queue_key(KEY_SPACE << 8 | ' ');
    EXPECT_TRUE(box_keys_end(&box, false, START + BOX_DEAF_MS + 40)) << "fire pressed again after it came up";

    key[KEY_SPACE] = 1;
    begin_box_keys(&box, key, false, START);
    queue_key(KEY_SPACE << 8 | ' ');
    queue_key(KEY_END << 8);
    EXPECT_TRUE(box_keys_end(&box, false, START + BOX_DEAF_MS)) << "End after the repeat";
    EXPECT_FALSE(keypressed());
    key[KEY_SPACE] = 0;
}

}  // namespace
}  // namespace vexmoor::test
