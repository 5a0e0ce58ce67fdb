// test_world_objects.cpp -- the rest of the world update: scrolling by the engine's power, the shot and
// the nuke with their hits and scores, star renewal, and the ramp of aliens up to fifty.
// Built on GoogleTest.
#include "base/base.h"
#include "game/world_update.h"
#include "shell/shell.h"
#include "tests/game/test_world_fixture.h"

namespace vexmoor::test {
namespace {

using ObjectsTest = WorldTest;

// The scroll is the thrust divided by eight, with the remainder carried to the next tick, so the
// test has to follow eight ticks before the pattern closes.
TEST_F(ObjectsTest, FullThrustScrollsTwentyFivePixelsEveryEightTicks)
{
    game.thrust = 25;
    key[KEY_UP] = 1;
    game.scroll_stars[0] = ScrollStar{0, 200, 100, nullptr};
    game.active_aliens = 1;
    game.aliens[0] = Alien{100, 100, 1, -1, 0};
    // Both projectiles fly at once, the shot 50 columns from the alien and the nuke 500, so
    // neither hits anything during the eight ticks and spoils the measured steps.
    game.projectile_flags = SHOT_FLYING | NUKE_FLYING;
    game.shot_x = 50;
    game.shot_y = 400;
    game.nuke_x = 600;
    game.nuke_y = 300;
    const int scroll[] = {3, 3, 3, 3, 3, 3, 3, 4};
    // Each tick adds 25 to the remainder and scrolls by the whole eighths. Tick 1 has 25 = 3 * 8 +
    // 1, so it scrolls 3 and keeps 1; tick 8 has 7 + 25 = 32, so it scrolls 4 and keeps 0. That
    // makes 7 * 3 + 4 = 25 pixels in all.
    const int accumulator[] = {1, 2, 3, 4, 5, 6, 7, 0};
    for (int tick = 0; tick < 8; tick++) {
        const int star_y = game.scroll_stars[0].y;
        const int alien_y = game.aliens[0].y;
        const int shot_y = game.shot_y;
        const int nuke_y = game.nuke_y;
        update_world(read_player_controls());
        // The scroll is added to every object's own step: a layer 0 dot and an alien go 1 down,
        // the shot 6 up and the nuke 1 up. At this thrust the nuke therefore sinks while the shot
        // still climbs.
        EXPECT_EQ(game.scroll_stars[0].y - star_y, 1 + scroll[tick]) << "tick " << tick + 1;
        EXPECT_EQ(game.aliens[0].y - alien_y, 1 + scroll[tick]) << "tick " << tick + 1;
        EXPECT_EQ(game.shot_y - shot_y, -6 + scroll[tick]) << "tick " << tick + 1;
        EXPECT_EQ(game.nuke_y - nuke_y, -1 + scroll[tick]) << "tick " << tick + 1;
        EXPECT_EQ(game.scroll_accumulator, accumulator[tick]) << "tick " << tick + 1;
    }
    // The Up key was held through eight control steps, so 25 is also the ceiling of the thrust.
    EXPECT_EQ(game.thrust, 25);
}

TEST_F(ObjectsTest, FiringCostsAHundredAndHoldingFireRefires)
{
    key[KEY_SPACE] = 1;
    const int sx = ship_column();
    update_world(read_player_controls());
    ASSERT_TRUE(game.projectile_flags & SHOT_FLYING);
    EXPECT_EQ(game.shot_x, sx - 2);
    // The new shot is still at its starting height after the launch tick; its first 6 pixels up
    // come in the next one, hence SCREEN_H - 70 below.
    EXPECT_EQ(game.shot_y, SCREEN_H - 64);
    EXPECT_EQ(game.score, -100);
    const std::vector<SoundEvent> launch = {{SoundCall::PLAY, OBJ_LAUNCH_SAMPLE, 100, pan(sx - 2), 1000, FALSE}};
    EXPECT_EQ(sound_log, launch);

    update_world(read_player_controls());
    EXPECT_EQ(game.shot_y, SCREEN_H - 70) << "no second shot while the first flies";
    EXPECT_EQ(game.score, -100);

    // From 13 the shot moves to 7, which already counts as gone. Its flag is cleared before the
    // fire key is looked at, so the same tick launches again and charges another 100.
    game.shot_y = 13;  // leaves the top in the next tick, and the held key fires again at once
    update_world(read_player_controls());
    EXPECT_TRUE(game.projectile_flags & SHOT_FLYING);
    EXPECT_EQ(game.shot_y, SCREEN_H - 64);
    EXPECT_EQ(game.score, -200);
}

// The hit window is open on all sides: the distance must be under 20 both across and down,
// measured after the shot has moved but before the alien takes its own step down.
TEST_F(ObjectsTest, ShotHitsTheFirstAlienWithinTwentyPixels)
{
    struct Case {
        int shot_x, shot_y;  // before the tick; the shot moves 6 up before it is tested
        bool hit;
    };
    // With the alien at (300, 200), a shot from 225 is tested at 219, 19 away, and hits; from 226
    // it is tested at 220 and misses. Above, 187 becomes 181 and hits, 186 becomes 180 and misses.
    // Had the alien moved to 201 first, the limits would lie one pixel lower.
    const Case cases[] = {
        {300, 225, true},  {300, 226, false}, {319, 206, true},  {320, 206, false},
        {281, 206, true},  {280, 206, false}, {300, 187, true},  {300, 186, false},
    };
    for (const Case& c : cases) {
        quiet_world();
        sound_log.clear();
        game.control_divider = 1;
        game.control_delay = 1;  // not a control step: a destroyed alien does not return in this tick
        game.active_aliens = 3;
        game.aliens[0] = Alien{300, 200, 1, -1, -1};  // already destroyed: never hit again
        game.aliens[1] = Alien{300, 200, 1, -1, 0};
        game.aliens[2] = Alien{300, 200, 1, -1, 0};  // just as close, but only one alien is hit
        game.projectile_flags = SHOT_FLYING;
        game.shot_x = c.shot_x;
        game.shot_y = c.shot_y;
        // quiet_world does not put out the fire of earlier cases, so the burst is measured as a
        // difference.
        const int particles_before = living_particles();
        update_world(read_player_controls());
        const std::string where = std::to_string(c.shot_x) + ", " + std::to_string(c.shot_y);
        EXPECT_EQ(game.aliens[1].destroyed, c.hit ? -1 : 0) << where;
        EXPECT_EQ(game.aliens[1].hidden, c.hit ? 100 : -1) << where;
        EXPECT_EQ(game.aliens[2].destroyed, 0) << where;
        EXPECT_EQ(bool(game.projectile_flags & SHOT_FLYING), !c.hit) << where;
        EXPECT_EQ(game.score, c.hit ? 100 : 0) << where;
        EXPECT_EQ(living_particles() - particles_before, c.hit ? 64 : 0) << where;
        std::vector<SoundEvent> expected;
        // The pan follows the shot's column, not the alien's: a hit from 319 sounds at 127, where
        // the alien's 300 would give 120.
        if (c.hit) expected.push_back({SoundCall::PLAY, OBJ_ALIEN_EXPLOSION_SAMPLE, 255, pan(c.shot_x), 1000, FALSE});
        EXPECT_EQ(sound_log, expected) << where;
    }
}

TEST_F(ObjectsTest, NukeLaunchUsesUpTheNukes)
{
    struct Case {
        int nukes_left;
        int flags;
        bool launched;
    };
    const Case cases[] = {{3, 0, true}, {1, 0, true}, {0, 0, false}, {2, NUKE_FLYING, false}};
    for (const Case& c : cases) {
        quiet_world();
        sound_log.clear();
        game.nukes_left = c.nukes_left;
        game.projectile_flags = c.flags;
        // This height matters in the case with a nuke already in flight: it keeps that nuke in
        // mid-screen. A launch overwrites it.
        game.nuke_y = 200;
        key[KEY_Z] = 1;
        update_world(read_player_controls());
        EXPECT_EQ(game.nukes_left, c.launched ? c.nukes_left - 1 : c.nukes_left);
        EXPECT_EQ(game.score, 0) << "a nuke costs no points";
        if (c.launched) {
            EXPECT_EQ(game.nuke_x, ship_column() - 2);
            EXPECT_EQ(game.nuke_y, SCREEN_H - 64);
            const std::vector<SoundEvent> launch = {
                {SoundCall::PLAY, OBJ_LAUNCH_SAMPLE, 100, pan(ship_column() - 2), 1000, FALSE}};
            EXPECT_EQ(sound_log, launch);
        } else {
            EXPECT_TRUE(sound_log.empty()) << c.nukes_left << " nukes, flags " << c.flags;
        }
    }
}

TEST_F(ObjectsTest, NukeDetonationDestroysEveryActiveAlienAndFliesOn)
{
    // A tick outside the control steps, as otherwise the destroyed aliens could return at once and
    // lose the state checked below.
    game.control_divider = 1;
    game.control_delay = 1;
    game.active_aliens = 4;
    game.aliens[0] = Alien{100, 100, 1, -1, 0};   // far away, still in play: destroyed by the blast
    game.aliens[1] = Alien{310, 200, -1, -1, 0};  // the one the nuke meets
    game.aliens[2] = Alien{500, 50, 1, 100, -1};  // already destroyed: left alone
    game.aliens[3] = Alien{200, 300, 1, -1, 0};
    game.aliens[4] = Alien{320, 200, 1, -1, 0};   // not active: untouched
    game.projectile_flags = NUKE_FLYING;
    game.nuke_x = 300;
    // The nuke moves up to 219, which is 19 below alien 1 and 10 columns beside it, near enough to
    // set it off.
    game.nuke_y = 220;
    const int particles_before = living_particles();
    update_world(read_player_controls());
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(game.aliens[i].destroyed, -1) << "alien " << i;
        EXPECT_EQ(game.aliens[i].hidden, 100) << "alien " << i;
    }
    EXPECT_EQ(game.aliens[2].hidden, 100);
    EXPECT_EQ(game.aliens[4].destroyed, 0);
    // Three aliens at 50 each, half of what a shot earns. A total of 200 would mean that alien 2,
    // destroyed earlier, was counted again.
    EXPECT_EQ(game.score, 150);
    EXPECT_EQ(living_particles() - particles_before, 3 * 64);
    // The sound is panned to the nuke's column, 300, not to the 310 of the alien it met.
    const std::vector<SoundEvent> blast = {{SoundCall::PLAY, OBJ_ALIEN_EXPLOSION_SAMPLE, 255, pan(300), 1000, FALSE}};
    EXPECT_EQ(sound_log, blast) << "one explosion for the whole blast";
    EXPECT_TRUE(game.projectile_flags & NUKE_FLYING);
    EXPECT_EQ(game.nuke_y, 219);
}

TEST_F(ObjectsTest, NukeAtFullThrustFallsAndNeverEnds)
{
    cheat_flag = 1;  // a cluster the world's clock brings down does not wreck the ship and stop its engine
    game.thrust = 25;
    key[KEY_UP] = 1;
    key[KEY_Z] = 1;
    update_world(read_player_controls());
    ASSERT_TRUE(game.projectile_flags & NUKE_FLYING);
    const int launched_at = game.nuke_y;
    for (int tick = 0; tick < 400; tick++) {
        update_world(read_player_controls());
        ASSERT_TRUE(game.projectile_flags & NUKE_FLYING) << "tick " << tick;
    }
    // 400 ticks are 50 whole rounds of eight, so the remainder left by the launch tick does not
    // matter: 50 * 17 = 850 pixels down. Launched 64 above the bottom edge, the nuke ends 786
    // below it and is still flying.
    EXPECT_EQ(game.nuke_y, launched_at + 400 / 8 * (25 - 8)) << "25 pixels down, 8 up in every 8 ticks";
    EXPECT_EQ(game.nukes_left, 2) << "no second nuke while the first flies";
}

// A generator state from which the next draw, masked to 0..1023, satisfies the predicate.
template <typename Predicate>
std::uint32_t state_drawing(Predicate wanted)
{
    // The search has no upper bound, so the predicate must accept some value in 0..1023. It leaves
    // the generator one draw past the returned seed; callers set the state again before using it.
    for (std::uint32_t seed = 1;; seed++) {
        set_rand_state(seed);
        if (wanted(rand() & 1023)) return seed;
    }
}

TEST_F(ObjectsTest, RenewedStarsKeepTheirColumn)
{
    struct Case {
        ScrollStar before;
        bool picture_drawn;    // the draw at renewal asks for a picture
        bool renewed;
    };
    BITMAP* tall = data_bitmap(OBJ_STAR_PICTURE_FIRST + 5);  // 8 high
    // A dot is renewed when its move brings it to SCREEN_H, a picture only when it reaches
    // SCREEN_H plus its height. The cases come in pairs, one landing exactly on the limit and one
    // a pixel short.
    const Case cases[] = {
        {{0, 77, SCREEN_H - 1, nullptr}, false, true},
        {{0, 77, SCREEN_H - 2, nullptr}, false, false},
        {{7, 501, SCREEN_H - 4, nullptr}, true, true},  // layer 7 dots move 4 a tick
        {{7, 501, SCREEN_H - 5, nullptr}, true, false},
        {{4, 33, SCREEN_H + 8 - 2, tall}, false, true},  // layer 4 pictures move 2 a tick
        {{4, 33, SCREEN_H + 8 - 3, tall}, true, false},
    };
    for (const Case& c : cases) {
        quiet_world();
        game.scroll_stars[5] = c.before;
        // A draw below 6 picks a picture, anything else a dot. Zero is left out, so the picture
        // cases get 1 to 5.
        const std::uint32_t seed = state_drawing([&](int r) { return (r < 6) == c.picture_drawn && r != 0; });
        set_rand_state(seed);
        const int r = rand() & 1023;
        // Comparing generator states counts the draws. It works because nothing else draws in this
        // tick: there are no aliens and the other dots are near the top.
        const std::uint32_t after_one_draw = rand_state();
        set_rand_state(seed);
        update_world(read_player_controls());
        const ScrollStar& star = game.scroll_stars[5];
        const std::string what = "star at " + std::to_string(c.before.y) + ", layer " + std::to_string(c.before.layer);
        EXPECT_EQ(star.x, c.before.x) << what;
        EXPECT_EQ(star.layer, c.before.layer) << what;
        if (!c.renewed) {
            EXPECT_EQ(rand_state(), seed) << what << ": nothing drawn";
            EXPECT_EQ(star.picture, c.before.picture) << what;
            continue;
        }
        EXPECT_EQ(rand_state(), after_one_draw) << what << ": one draw for one renewal";
        if (c.picture_drawn) {
            EXPECT_EQ(star.picture, data_bitmap(OBJ_STAR_PICTURE_FIRST + r)) << what;
            // A picture starts wholly above the screen and slides in, while a dot starts on the
            // top row.
            EXPECT_EQ(star.y, -star_picture_height(r)) << what;
        } else {
            EXPECT_EQ(star.picture, nullptr) << what;
            EXPECT_EQ(star.y, 0) << what;
        }
    }
}

TEST_F(ObjectsTest, DestroyedAlienReturnsAtTheNextControlStep)
{
    game.active_aliens = 1;
    game.aliens[0] = Alien{100, 100, 1, 100, -1};
    game.control_divider = 1;
    game.control_delay = 1;
    update_world(read_player_controls());
    EXPECT_EQ(game.aliens[0].destroyed, -1) << "no return outside a control step";
    EXPECT_EQ(game.aliens[0].x, 100);

    // The same seed is played twice, first here to predict the placement and then by the update.
    // The order of the draws, column, height, direction, is part of what is tested.
    set_rand_state(12345);
    const int x = rand() % (SCREEN_W - 32) + 16;
    const int y = -(rand() & 63) - 60;
    const int dx = (rand() & 1) ? 1 : -1;
    set_rand_state(12345);
    update_world(read_player_controls());
    EXPECT_EQ(game.aliens[0].x, x);
    EXPECT_EQ(game.aliens[0].y, y + 1) << "placed, then moved down one pixel";
    EXPECT_EQ(game.aliens[0].dx, dx);
    EXPECT_EQ(game.aliens[0].destroyed, 0);
    EXPECT_EQ(game.aliens[0].hidden, -1);
}

TEST_F(ObjectsTest, AlienBelowTheScreenStartsAgainAbove)
{
    game.active_aliens = 1;
    game.aliens[0] = Alien{200, SCREEN_H + 30, -1, -1, 0};
    set_rand_state(777);
    // Unlike the return of a destroyed alien, the column has no margin of 16 and the height lies
    // in -95..-32. The alien is also not moved again after being placed, so y is compared without
    // the extra pixel.
    const int x = rand() % (SCREEN_W - 32);
    const int y = -(rand() & 63) - 32;
    const int dx = (rand() & 1) ? 1 : -1;
    set_rand_state(777);
    update_world(read_player_controls());
    EXPECT_EQ(game.aliens[0].x, x);
    EXPECT_EQ(game.aliens[0].y, y);
    EXPECT_EQ(game.aliens[0].dx, dx);
}

TEST_F(ObjectsTest, AlienRampOneStep)
{
    struct Case {
        int active, ramp, control_delay;
        int active_after, ramp_after;
    };
    // The counter goes up first and adds an alien when it passes 600: 599 becomes 600 and nothing
    // happens, 600 becomes 601, which adds one and resets it. At fifty aliens it runs on to 601
    // without a reset, and outside a control step it stands still.
    const Case cases[] = {
        {2, 600, 0, 3, 0}, {2, 599, 0, 2, 600}, {49, 600, 0, 50, 0}, {50, 600, 0, 50, 601}, {2, 600, 1, 2, 600},
    };
    for (const Case& c : cases) {
        quiet_world();
        game.control_divider = 1;
        game.control_delay = c.control_delay;
        game.active_aliens = c.active;
        game.alien_ramp = c.ramp;
        update_world(read_player_controls());
        EXPECT_EQ(game.active_aliens, c.active_after) << c.active << " active, ramp " << c.ramp;
        EXPECT_EQ(game.alien_ramp, c.ramp_after) << c.active << " active, ramp " << c.ramp;
    }
}

TEST_F(ObjectsTest, AliensRampUpToFiftyAndNoFurther)
{
    cheat_flag = 1;  // the aliens may ram the ship all they like
    game.active_aliens = 2;
    // One alien takes 601 control steps, and every tick here is one, so 48 * 601 steps lead from 2
    // to 50. The count is checked on the step that adds an alien and on the one just before it.
    for (int step = 1; step <= 48 * 601; step++) {
        update_world(read_player_controls());
        if (step % 601 == 0) {
            ASSERT_EQ(game.active_aliens, 2 + step / 601) << "control step " << step;
        } else if (step % 601 == 600) {
            ASSERT_EQ(game.active_aliens, 2 + step / 601) << "control step " << step;
        }
    }
    EXPECT_EQ(game.active_aliens, 50);
    for (int step = 0; step < 2 * 601; step++) update_world(read_player_controls());
    EXPECT_EQ(game.active_aliens, 50);
    // The last alien reset the counter to 0; with the aliens at their limit it then counts every
    // step, 1202 in all.
    EXPECT_EQ(game.alien_ramp, 2 * 601);
}

// The world's clock brings at most one effects step a tick, which a quit request does not cut: the world
// after the tick is the one its clock says. (A format 1 or 2 recording's stall of many steps in one tick is
// cut short during its playback: ReplaySessionTest.AQuitThatCutsATicksEffectsShortKeepsRecordingsTrue.)
TEST_F(ObjectsTest, AQuitRequestLeavesTheWorldsOwnStepsWhole)
{
    struct Case {
        const char* what;
        int quit;
        bool fire_moves;
    };
    const Case cases[] = {{"without a quit request", 0, true}, {"with a quit request", 1, true}};
    for (const Case& c : cases) {
        reset_particles();
        burst_particles(320, 240, 200, 3.0f);  // a fire that every step changes
        // Hashes of the particles before and after the step show whether it ran: any movement of
        // the fire changes the hash.
        const std::uint64_t before = hash_particle_state(HASH_START);
        close_requested = c.quit;
        run_effects_steps(1, 0);
        // The flag is global, so it is cleared before the next case and the tests that follow.
        close_requested = 0;
        EXPECT_EQ(hash_particle_state(HASH_START) != before, c.fire_moves) << c.what;
    }
}

}  // namespace
}  // namespace vexmoor::test
