// test_pause.cpp -- pausing play: a held pause key toggles once, a lost focus pauses, and while paused the
// world stands still and nothing piles up for a catch-up after resuming.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/pause.h"
#include "game/typed_keys.h"
#include "tests/game/test_world_fixture.h"

namespace vexmoor::test {
namespace {

class PauseTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        saved_method_ = animation_method;
        animation_method = METHOD_DOUBLE_BUFFERED;
        back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
        focus_lost = 0;
        game.paused = 0;
    }
    void TearDown() override
    {
        remove_int(second_timer_proc);
        destroy_bitmap(back_buffer);
        back_buffer = nullptr;
        animation_method = saved_method_;
        WorldTest::TearDown();
    }
    AnimationMethod saved_method_{};
};

TEST_F(PauseTest, AHeldKeyTogglesOnceAndALostFocusPauses)
{
    struct Frame {
        int p, pause_key, focus;
        bool requested;
    } frames[] = {
        {0, 0, 0, false}, {1, 0, 0, true},  {1, 0, 0, false},  // P held over two frames: one request
        {0, 0, 0, false}, {0, 1, 0, true},  {0, 1, 0, false},  // the Pause key likewise
        {0, 0, 1, true},  {0, 0, 0, false},                    // the window lost the focus, once
        {1, 1, 0, true},                                       // both keys at once: one request
    };
    PauseKeys keys;
    for (const Frame& f : frames) {
        key[KEY_P] = f.p;
        key[KEY_PAUSE] = f.pause_key;
        if (f.focus) focus_lost = 1;
        EXPECT_EQ(pause_requested(&keys), f.requested) << "P " << f.p << " Pause " << f.pause_key << " focus " << f.focus;
    }
    EXPECT_EQ(focus_lost, 0);
}

TEST_F(PauseTest, TicksCountedWhilePausedAreDroppedOnResume)
{
    game_ticks = 0;
    begin_pause();
    EXPECT_EQ(game.paused, -1);
    game_ticks += 150;  // what the timer counts during a paused second or two
    frame_count = 90;
    end_pause();
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game_ticks, 0) << "no game ticks to catch up (nor the points and effects steps they bring)";
    EXPECT_EQ(frame_count, 0);
}

TEST_F(PauseTest, TheEngineFallsSilentAndComesBack)
{
    game.thrust = 10;
    game.thrusting = -1;
    begin_pause();
    end_pause();
    const int pan = ship_column() * 256 / SCREEN_W;
    ASSERT_EQ(sound_log.size(), 2u);
    EXPECT_EQ(sound_log[0], (SoundEvent{SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 0, pan, 1000, TRUE}));
    EXPECT_EQ(sound_log[1], (SoundEvent{SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 10 * 64 / 25, pan, 1000, TRUE}));

    sound_log.clear();
    game.thrust = 0;
    begin_pause();
    end_pause();
    EXPECT_TRUE(sound_log.empty()) << "an engine at rest is left alone";
}

// The key array is set directly, frame by frame, as poll_keyboard would leave it.
TEST_F(PauseTest, TheWorldStandsStillUntilAPauseKeyIsPressedAgain)
{
    game.active_aliens = 2;
    game.thrust = 25;
    game.projectile_flags = SHOT_FLYING;
    game.shot_x = 100;
    game.shot_y = 200;
    PauseKeys keys;
    key[KEY_P] = 1;
    ASSERT_TRUE(pause_requested(&keys));
    begin_pause();
    GameState before;
    std::memcpy(static_cast<void*>(&before), static_cast<const void*>(&game), sizeof game);

    struct Frame {
        int p;
        PauseStep step;
    } frames[] = {
        {1, PauseStep::STAY}, {1, PauseStep::STAY},  // the P that paused is still held
        {0, PauseStep::STAY}, {0, PauseStep::STAY},
        {1, PauseStep::RESUME},                      // pressed again
    };
    for (const Frame& f : frames) {
        key[KEY_P] = f.p;
        game_ticks += 5;  // the game timer keeps counting meanwhile
        ASSERT_EQ(pause_frame(&keys), f.step);
        ASSERT_EQ(std::memcmp(static_cast<const void*>(&before), static_cast<const void*>(&game), sizeof game), 0)
            << "nothing of the world moves while paused";
    }
    end_pause();
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game_ticks, 0);
}

TEST_F(PauseTest, EscapeOrTheCloseButtonWhilePausedAbandonsTheGame)
{
    PauseKeys keys;
    key[KEY_ESC] = 1;
    EXPECT_EQ(pause_frame(&keys), PauseStep::ABANDON);
    key[KEY_ESC] = 0;
    close_requested = 1;
    EXPECT_EQ(pause_frame(&keys), PauseStep::ABANDON);
    close_requested = 0;
    EXPECT_EQ(pause_frame(&keys), PauseStep::STAY);
}

// A tap shorter than a frame never shows in the key array; it is still in the key buffer, and play reads
// Escape and the pause keys from there too. Other keys are dropped (play reads them from the array).
TEST_F(PauseTest, TapsTooShortForTheKeyArrayAreReadFromTheKeyBuffer)
{
    struct Case {
        std::vector<int> scancodes;
        bool escape, pause;
    } cases[] = {
        {{}, false, false},
        {{KEY_ESC}, true, false},
        {{KEY_P}, false, true},
        {{KEY_PAUSE}, false, true},
        {{KEY_SPACE, KEY_Z, KEY_LEFT}, false, false},
        {{KEY_SPACE, KEY_ESC, KEY_Z}, true, false},
        {{KEY_P, KEY_ESC}, true, true},
    };
    for (const Case& c : cases) {
        clear_keybuf();
        for (int scancode : c.scancodes) simulate_keypress(scancode << 8);
        TypedKeys typed;
        read_typed_keys(&typed);
        EXPECT_EQ(typed.escape, c.escape) << c.scancodes.size() << " keys";
        EXPECT_EQ(typed.pause, c.pause) << c.scancodes.size() << " keys";
        EXPECT_FALSE(keypressed()) << "the buffer is emptied";
    }
}

}  // namespace
}  // namespace vexmoor::test
