// test_world_ship.cpp -- the ship in the world update: steering and its pictures, the control steps at
// each screen width, the engine's power and sound, ramming aliens, and the death countdown.
// Built on GoogleTest.
#include <string>

#include "game/world_update.h"
#include "tests/game/test_world_fixture.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

using ShipTest = WorldTest;

// Each update_world call has to be a control step here, because the lists hold one entry per call.
// Speed changes by 2 per step, up to 26 either way, and falls back by 2 when no key is held. The
// picture follows the new speed: 72 up to 2, 71 or 73 from 4 to 24, and 70 or 74 at 26.
TEST_F(ShipTest, SteeringSpeedsAndPictures)
{
    struct Case {
        const char* name;
        int start_x, start_vx;
        bool left, right;
        std::vector<int> vx;       // after each control step
        std::vector<int> picture;  // after each control step
    };
    // Positions are in eighths of a pixel, so the ship stops 256 / 8 = 32 pixels from either edge.
    // On a screen 640 wide the right limit is 5120 - 256 = 4864.
    const int right_limit = 8 * SCREEN_W - 256;
    const Case cases[] = {
        {"left from rest", 2560, 0, true, false,
         {-2, -4, -6, -8, -10, -12, -14, -16, -18, -20, -22, -24, -26, -26},
         {72, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 70, 70}},
        {"right from rest", 2560, 0, false, true,
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 26},
         {72, 73, 73, 73, 73, 73, 73, 73, 73, 73, 73, 73, 74, 74}},
        {"released at full speed", 2560, -26, false, false,
         {-24, -22, -20, -18, -16, -14, -12, -10, -8, -6, -4, -2, 0, 0},
         {71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 72, 72, 72}},
        {"released going right", 2560, 6, false, false, {4, 2, 0, 0}, {73, 72, 72, 72}},
        {"both held: left wins", 2560, 0, true, true, {-2, -4, -6}, {72, 71, 71}},
        {"left limit", 256, 0, true, false, {0, 0, 0}, {72, 72, 72}},
        {"right limit", right_limit, 0, false, true, {0, 0, 0}, {72, 72, 72}},
    };
    for (const Case& c : cases) {
        quiet_world();
        game.ship_x = c.start_x;
        game.ship_vx = c.start_vx;
        key[KEY_LEFT] = c.left;
        key[KEY_RIGHT] = c.right;
        // The expected position is modelled beside the game's own: add the speed the step has just
        // set, then clamp. Left from rest gives 2558, then 2554, so moving with the speed from
        // before the step would fail.
        int expected_x = c.start_x;
        for (size_t step = 0; step < c.vx.size(); step++) {
            update_world(read_player_controls());
            expected_x += c.vx[step];
            if (expected_x < 256) expected_x = 256;
            if (expected_x > right_limit) expected_x = right_limit;
            // Each step builds on the one before, so the first mismatch ends the test instead of
            // repeating itself down the list.
            ASSERT_EQ(game.ship_vx, c.vx[step]) << c.name << ", step " << step + 1;
            ASSERT_EQ(game.ship_frame, c.picture[step]) << c.name << ", step " << step + 1;
            ASSERT_EQ(game.ship_x, expected_x) << c.name << ", step " << step + 1;
        }
    }
}

// The world reads each control through its bound key (and the joystick through its bound button); the
// original key then does nothing.
TEST_F(ShipTest, EachControlIsReadFromTheKeyAndButtonBoundToIt)
{
    struct Case {
        BoundControl control;
        int old_key;
        bool (*acted)();  // after one control step
    };
    const Case cases[] = {
        {BIND_LEFT, KEY_LEFT, [] { return game.ship_vx < 0; }},
        {BIND_RIGHT, KEY_RIGHT, [] { return game.ship_vx > 0; }},
        {BIND_ACCELERATE, KEY_UP, [] { return game.thrust > 0; }},
        {BIND_FIRE, KEY_SPACE, [] { return (game.projectile_flags & SHOT_FLYING) != 0; }},
        {BIND_NUKE, KEY_Z, [] { return (game.projectile_flags & NUKE_FLYING) != 0; }},
    };
    const Settings saved = settings;
    for (const Case& c : cases) {
        // Starting from default settings keeps KEY_J from still being bound to the previous case's
        // control.
        settings = Settings{};
        ASSERT_EQ(bind_key(&settings, c.control, KEY_J), nullptr);
        quiet_world();
        release_keys();
        key[c.old_key] = 1;
        update_world(read_player_controls());
        EXPECT_FALSE(c.acted()) << control_name(c.control) << ": the old key still acts";
        // A fresh world for the second half, so that nothing left from the first press can pass
        // for an effect of the bound key.
        quiet_world();
        release_keys();
        key[KEY_J] = 1;
        update_world(read_player_controls());
        EXPECT_TRUE(c.acted()) << control_name(c.control) << ": the bound key does not act";
    }
    release_keys();
    settings = Settings{};
    settings.joystick_fire = 4;
    quiet_world();
    joy[0].button[4].b = 1;
    update_world(read_player_controls());
    // The joystick state is global, so the button is let go before the check and later updates do
    // not see fire held.
    joy[0].button[4].b = 0;
    EXPECT_TRUE(game.projectile_flags & SHOT_FLYING) << "the joystick's fire button";
    settings = saved;
}

// The widths sit on both sides of each change: 399 and 400, 699 and 700, 999 and 1000.
TEST(ControlDivider, ByScreenWidth)
{
    const std::pair<int, int> cases[] = {{320, 0}, {399, 0}, {400, 1}, {640, 1}, {699, 1},
                                         {700, 2}, {800, 2}, {999, 2}, {1000, 3}, {1024, 3}};
    for (auto [width, divider] : cases) EXPECT_EQ(control_divider_for_width(width), divider) << width;
}

// A divider of d leaves d ticks between control steps: 800 pixels gives divider 2, so the keys act
// on every third tick. The position still changes on each tick by the current speed.
TEST_F(ShipTest, ControlsActEveryFewTicksWhileTheShipMovesEveryTick)
{
    struct Case {
        int w, h;
        int ticks_per_control_step;
    };
    const Case cases[] = {{320, 240, 1}, {640, 480, 2}, {800, 600, 3}, {1024, 768, 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(set_test_mode(c.w, c.h));
        quiet_world();
        game.control_divider = control_divider_for_width(SCREEN_W);
        key[KEY_LEFT] = 1;
        for (int tick = 0; tick < 3 * c.ticks_per_control_step; tick++) {
            const int x_before = game.ship_x;
            update_world(read_player_controls());
            // The first tick of each group is the control step, hence the + 1. With 4 ticks per
            // step, ticks 0 to 3 count as 1 (speed -2) and ticks 4 to 7 as 2 (speed -4).
            const int steps_so_far = tick / c.ticks_per_control_step + 1;
            ASSERT_EQ(game.ship_vx, -2 * steps_so_far) << c.w << " wide, tick " << tick + 1;
            ASSERT_EQ(game.ship_x, x_before + game.ship_vx) << "the ship moves every tick";
        }
    }
    // The screen size outlives this test, and other tests place ships and aliens by SCREEN_W and
    // SCREEN_H.
    restore_default_mode();
}

// Volume is thrust * 64 / 25, rounded down. Speeding up uses the thrust from before the step: step
// 13 has 12, giving 30. Slowing down uses the thrust after it: step 1 has 24, giving 61. At full
// thrust, 25, the volume stays at 64.
TEST_F(ShipTest, EngineSpeedingUpAndSlowingDown)
{
    struct Expected {
        int control_step;  // 1-based
        SoundEvent sound;
        int thrust_after;
    };
    game.ship_x = 100 * 8;
    const int p = pan(100);
    const Expected speeding_up[] = {
        {1, {SoundCall::PLAY, OBJ_ENGINE_SAMPLE, 0, p, 1000, TRUE}, 1},
        {2, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 2, p, 1000, TRUE}, 2},
        {13, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 30, p, 1000, TRUE}, 13},
        {25, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 61, p, 1000, TRUE}, 25},
        {26, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 64, p, 1000, TRUE}, 25},
        {30, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 64, p, 1000, TRUE}, 25},
    };
    key[KEY_UP] = 1;
    for (int step = 1; step <= 30; step++) {
        update_world(read_player_controls());
        EXPECT_EQ(game.thrusting, -1);
    }
    // One sound event per control step is what lets control_step - 1 serve as the index into the
    // log.
    ASSERT_EQ(sound_log.size(), 30u);
    for (const Expected& e : speeding_up) {
        EXPECT_EQ(sound_log[e.control_step - 1], e.sound) << "speeding up, step " << e.control_step;
    }
    EXPECT_EQ(game.score, 30) << "a point for every control step with the engine driven";

    const Expected slowing_down[] = {
        {1, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 61, p, 980, TRUE}, 24},
        {13, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 30, p, 740, TRUE}, 12},
        {24, {SoundCall::ADJUST, OBJ_ENGINE_SAMPLE, 2, p, 520, TRUE}, 1},
        {25, {SoundCall::STOP, OBJ_ENGINE_SAMPLE, 0, 0, 0, 0}, 0},
    };
    key[KEY_UP] = 0;
    // Emptied so that the first slowing step is at index 0 again.
    sound_log.clear();
    for (int step = 1; step <= 30; step++) {
        update_world(read_player_controls());
        EXPECT_EQ(game.thrusting, 0);
        for (const Expected& e : slowing_down)
            if (e.control_step == step) {
                EXPECT_EQ(game.thrust, e.thrust_after) << "slowing down, step " << step;
            }
    }
    ASSERT_EQ(sound_log.size(), 25u) << "24 adjustments and the stop, then silence";
    for (const Expected& e : slowing_down) {
        EXPECT_EQ(sound_log[e.control_step - 1], e.sound) << "slowing down, step " << e.control_step;
    }
    // The pitch falls with the thrust that is left: t = 24 is entry 0 at 980, t = 1 is entry 23 at
    // 520.
    for (int t = 24; t >= 1; t--) EXPECT_EQ(sound_log[24 - t].frequency, 500 + 20 * t);
    EXPECT_EQ(game.score, 30);
}

TEST_F(ShipTest, TurboDrivesTheEngineWithoutTheKey)
{
    turbo_flag = 1;
    for (int step = 0; step < 3; step++) update_world(read_player_controls());
    EXPECT_EQ(game.thrust, 3);
    EXPECT_EQ(game.thrusting, -1);
    EXPECT_EQ(game.score, 3);
}

// Without cheat the ship becomes a wreck, its engine sound stops and its picture jumps to 100.
// With cheat it stays alive and keeps its engine sound, but the alien is destroyed either way.
TEST_F(ShipTest, RammingAnAlien)
{
    struct Case {
        int cheat;
        int dead_after;
        std::vector<SoundEvent> first_tick_sounds;
    };
    const int sx = SCREEN_W / 2;
    const Case cases[] = {
        {0, -1,
         {{SoundCall::STOP, OBJ_ENGINE_SAMPLE, 0, 0, 0, 0},
          {SoundCall::PLAY, OBJ_SHIP_EXPLOSION_SAMPLE, 255, pan(sx), 1000, 0}}},
        {1, 0, {{SoundCall::PLAY, OBJ_SHIP_EXPLOSION_SAMPLE, 255, pan(sx), 1000, 0}}},
    };
    for (const Case& c : cases) {
        quiet_world();
        sound_log.clear();
        cheat_flag = c.cheat;
        game.control_divider = 3;
        game.control_delay = 3;  // three ticks without control step: the rammed alien stays destroyed
        game.active_aliens = 1;
        game.aliens[0] = Alien{sx + 47, SCREEN_H - 42 - 1, -1, -1, 0};  // after its move: 46 and 0 away
        // Counted anew for each case, so particles left by the case before do not matter.
        const int particles_before = living_particles();
        update_world(read_player_controls());
        EXPECT_EQ(game.ship_dead, c.dead_after) << "cheat " << c.cheat;
        EXPECT_EQ(game.ship_frame, c.cheat ? OBJ_SHIP_STRAIGHT : 100) << "cheat " << c.cheat;
        EXPECT_EQ(sound_log, c.first_tick_sounds) << "cheat " << c.cheat;
        EXPECT_EQ(game.aliens[0].destroyed, -1);
        EXPECT_EQ(game.aliens[0].hidden, 100);
        EXPECT_EQ(game.score, 0) << "ramming earns nothing";
        EXPECT_EQ(living_particles() - particles_before, 128);

        // Still touching in the next tick: with cheat, particles again but no second explosion.
        sound_log.clear();
        update_world(read_player_controls());
        EXPECT_TRUE(sound_log.empty()) << "cheat " << c.cheat;
        // The first 128 must still be living one tick later. A ship kept alive by cheat adds 128
        // more; a wreck adds none.
        EXPECT_EQ(living_particles() - particles_before, c.cheat ? 256 : 128) << "cheat " << c.cheat;
    }
}

TEST_F(ShipTest, AlienOutOfReachDoesNotRam)
{
    const int sx = SCREEN_W / 2;
    // Aliens move before contact is tested, so each starts one pixel off its tested distance. The
    // first two are level with the ship and miss only sideways, the last two miss only by height.
    const Alien cases[] = {
        {sx + 49, SCREEN_H - 42 - 1, -1, -1, 0},   // 48 pixels to the side after its move
        {sx - 49, SCREEN_H - 42 - 1, 1, -1, 0},
        {sx, SCREEN_H - 42 - 33, 1, -1, 0},        // 32 above, 1 to the side
        {sx, SCREEN_H - 42 + 31, 1, -1, 0},        // 32 below
    };
    for (const Alien& alien : cases) {
        quiet_world();
        game.active_aliens = 1;
        game.aliens[0] = alien;
        update_world(read_player_controls());
        EXPECT_EQ(game.ship_dead, 0) << "alien at " << alien.x << ", " << alien.y;
        EXPECT_EQ(game.aliens[0].destroyed, 0);
    }
}

// The picture counts the steps: it starts at 100, rises 63 times to 163, and the 64th step ends
// the game. Steering, engine and fire keys are held throughout to show that a wreck ignores them.
TEST_F(ShipTest, WreckCountsDownSixtyFourControlStepsThenEndsTheGame)
{
    game.ship_dead = -1;
    game.ship_frame = 100;
    game.thrust = 10;
    game.ship_vx = 20;
    key[KEY_LEFT] = 1;
    key[KEY_UP] = 1;
    key[KEY_SPACE] = 1;
    const int x = game.ship_x;
    int ticks = 0;
    // The bound of 1000 ticks makes a countdown that never ends fail instead of hanging.
    while (!game.game_over && ticks < 1000) {
        update_world(read_player_controls());
        ticks++;
        if (ticks == 10) {
            EXPECT_EQ(game.thrust, 0) << "the engine winds down by 1 per control step";
        }
    }
    EXPECT_EQ(ticks, 64);
    EXPECT_EQ(game.ship_frame, 163);
    EXPECT_EQ(game.ship_x, x) << "a wreck does not move";
    EXPECT_EQ(game.projectile_flags, 0) << "a wreck does not fire";
    // The thrust of 10 runs down without the adjustments and stop that a living ship's engine
    // logs.
    EXPECT_TRUE(sound_log.empty());
}

}  // namespace
}  // namespace vexmoor::test
