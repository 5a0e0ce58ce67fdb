// test_game_loop.cpp -- the pieces of a game that run outside the world update: the starting state and
// its draws from the generator, the world's tick period and its layout at screens too small for it, the
// opening pictures, and the bounded wait for the music's beat.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "game/opening.h"
#include "game/world_clock.h"
#include "game/world_update.h"
#include "game/metaball_pool.h"
#include "present/present.h"
#include "shell/shell.h"
#include "tests/present/memory_datafile.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

class GameLoopTest : public testing::Test {
protected:
    MemoryDatafile data_;
};

TEST_F(GameLoopTest, ResetDrawsStarsThenAliensFromTheGenerator)
{
    const std::uint32_t seed = 4242;
    set_rand_state(seed);
    ScrollStar stars[SCROLL_STAR_COUNT];
    Alien aliens[ALIEN_COUNT];
    for (ScrollStar& star : stars) {
        star.x = rand() % SCREEN_W;
        star.y = rand() % SCREEN_H;
        star.layer = rand() & 7;
    }
    for (Alien& alien : aliens) {
        alien.x = rand() % (SCREEN_W - 32) + 16;
        alien.y = -(rand() & 63) - 60;
        alien.dx = (rand() & 1) ? 1 : -1;
    }
    const std::uint32_t after = rand_state();

    game.ship_dead = -1;
    game.game_over = -1;
    game.score = 999;
    game.thrust = 12;
    game.projectile_flags = SHOT_FLYING;
    game.scroll_stars[3].picture = data_bitmap(OBJ_STAR_PICTURE_FIRST);
    game.aliens[7] = Alien{1, 2, 1, 100, -1};
    dirty_list_add(&dirty_list, 1, 1, 1, 1);
    dirty_list_add(&last_dirty_list, 1, 1, 1, 1);
    fps = 33;
    frame_count = 12;
    set_rand_state(seed);
    reset_game();

    EXPECT_EQ(rand_state(), after) << "exactly 3 draws per star and per alien";
    for (int i = 0; i < SCROLL_STAR_COUNT; i++) {
        const ScrollStar& s = game.scroll_stars[i];
        ASSERT_EQ(s.x, stars[i].x) << "star " << i;
        ASSERT_EQ(s.y, stars[i].y) << "star " << i;
        ASSERT_EQ(s.layer, stars[i].layer) << "star " << i;
        ASSERT_EQ(s.picture, nullptr) << "star " << i;
    }
    for (int i = 0; i < ALIEN_COUNT; i++) {
        const Alien& a = game.aliens[i];
        ASSERT_EQ(a.x, aliens[i].x) << "alien " << i;
        ASSERT_EQ(a.y, aliens[i].y) << "alien " << i;
        ASSERT_EQ(a.dx, aliens[i].dx) << "alien " << i;
        ASSERT_EQ(a.hidden, -1) << "alien " << i;
        ASSERT_EQ(a.destroyed, 0) << "alien " << i;
    }
    EXPECT_EQ(game.ship_x, SCREEN_W / 2 * 8);
    EXPECT_EQ(game.ship_frame, OBJ_SHIP_STRAIGHT);
    EXPECT_EQ(game.ship_dead, 0);
    EXPECT_EQ(game.game_over, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.thrust, 0);
    EXPECT_EQ(game.nukes_left, 3);
    EXPECT_EQ(game.projectile_flags, 0);
    EXPECT_EQ(game.active_aliens, 2);
    EXPECT_EQ(game.alien_ramp, 0);
    EXPECT_EQ(game.control_delay, 0);
    EXPECT_EQ(game.control_divider, 1) << "640 pixels wide";
    EXPECT_EQ(dirty_list.count, 0);
    EXPECT_EQ(last_dirty_list.count, 0);
    EXPECT_EQ(fps, 0);
    EXPECT_EQ(frame_count, 0);
}

int silent_play(const SAMPLE*, int, int, int, int) { return -1; }
void silent_adjust(const SAMPLE*, int, int, int, int) {}
void silent_stop(const SAMPLE*) {}

// A player's second game in one process must play, and hash, as the first game of a new process does: a
// verifier checks each recording in a process of its own. Whatever the last game left in the metaball and
// particle pools must be gone once the next one starts.
TEST_F(GameLoopTest, AGameAfterAnotherHashesAsTheFirstGameOfAProcess)
{
    const GameSound saved_sound = game_sound;
    game_sound = GameSound{silent_play, silent_adjust, silent_stop};
    particle_system = new ParticleSystem(PARTICLE_COUNT);
    metaball_pool = new MetaballPool();
    const auto play = [](std::uint32_t seed, int ticks) {
        set_rand_state(seed);
        reset_game();
        std::vector<std::uint64_t> hashes;
        for (int t = 0; t < ticks; t++) {
            key[KEY_SPACE] = t % 7 < 3;
            key[KEY_LEFT] = t % 90 < 30;
            update_world(read_player_controls());
            hashes.push_back(world_state_hash());
        }
        key[KEY_SPACE] = 0;
        key[KEY_LEFT] = 0;
        return hashes;
    };
    const std::vector<std::uint64_t> first = play(7, 600);
    play(1234, 900);  // another game, which leaves clusters and fire of its own behind
    const std::vector<std::uint64_t> again = play(7, 600);
    for (std::size_t t = 0; t < first.size(); t++) ASSERT_EQ(again[t], first[t]) << "tick " << t;
    delete particle_system;
    particle_system = nullptr;
    delete metaball_pool;
    metaball_pool = nullptr;
    game_sound = saved_sound;
}

// Start-up plays no game at a size below 320 x 200, but the world's layout must not divide by zero or by a
// negative number whatever mode is set: the aliens' columns come from a range 32 pixels narrower than
// the screen, the metaballs' from the whole width, the pans divide by it.
TEST_F(GameLoopTest, TheWorldRunsAtSizesTooSmallForItsLayout)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{32, 200}, {20, 24}};
    const GameSound saved_sound = game_sound;
    game_sound = GameSound{silent_play, silent_adjust, silent_stop};
    cheat_flag = 1;  // nothing wrecks the ship: the world runs every tick
    for (const Case& c : cases) {
        ASSERT_TRUE(set_test_mode(c.width, c.height)) << c.width << " x " << c.height << ": " << allegro_error;
        particle_system = new ParticleSystem(PARTICLE_COUNT);
        metaball_pool = new MetaballPool();
        set_rand_state(99);
        reset_game();
        game.active_aliens = ALIEN_COUNT;
        key[KEY_SPACE] = 1;
        int placed_above = 0;
        for (int t = 0; t < 300 && !game.game_over; t++) {
            for (Alien& alien : game.aliens) {
                if (t == 0) alien.destroyed = -1;  // returns at this tick, a control step
                if (t == 1) alien = Alien{0, SCREEN_H + 30, 1, -1, 0};  // leaves the bottom and starts again
            }
            update_world(read_player_controls());
            if (t < 2) {
                for (const Alien& alien : game.aliens) placed_above += alien.y < 0;
            }
        }
        key[KEY_SPACE] = 0;
        EXPECT_EQ(placed_above, 2 * ALIEN_COUNT) << c.width << " x " << c.height;
        delete particle_system;
        particle_system = nullptr;
        delete metaball_pool;
        metaball_pool = nullptr;
    }
    restore_default_mode();
    cheat_flag = 0;
    game_sound = saved_sound;
}

// The world keeps its own clock: a tick stands for 6400 / width whole milliseconds, a point comes with
// every 1000 of them and an effects step with every 40, tick by tick, at the pace the timers gave. Ten
// seconds of play at each width, and a tick's share never more than the clock's.
TEST_F(GameLoopTest, TheWorldsClockGivesAPointASecondAndAnEffectsStepEvery40Ms)
{
    struct Case {
        int width;
        int period_ms;
    };
    const Case cases[] = {{320, 20}, {640, 10}, {800, 8}, {1024, 6}, {1920, 3}, {3000, 2}, {6400, 1}};
    for (const Case& c : cases) {
        play_without_screen(c.width, 480);
        ASSERT_EQ(world_tick_ms(c.width), c.period_ms);
        game.clock_point_ms = 0;
        game.clock_step_ms = 0;
        int points = 0, steps = 0, most_steps = 0;
        const int ticks = 10000 / c.period_ms;
        for (int t = 1; t <= ticks; t++) {
            const WorldClockStep step = advance_world_clock();
            points += step.points;
            steps += step.steps;
            most_steps = std::max(most_steps, step.steps);
            if (t * c.period_ms % 1000 == 0) {
                EXPECT_EQ(points, t * c.period_ms / 1000) << c.width << " at tick " << t;
            }
        }
        EXPECT_EQ(points, ticks * c.period_ms / 1000) << c.width;  // ten at most widths, 9.996 s at 1024
        EXPECT_EQ(steps, ticks * c.period_ms / 40) << c.width;
        EXPECT_EQ(most_steps, 1) << c.width << ": no tick takes the steps of others";
    }
    play_without_screen(0, 0);
}

// Play's end adds no point: every point of the world's clock came with a tick.
TEST_F(GameLoopTest, PlaysEndAddsNoPoint)
{
    for (const int score : {-300, 0, 1200}) {
        game.score = score;
        finish_play(false);
        EXPECT_EQ(game.score, score);
    }
}

TEST_F(GameLoopTest, OpeningPicturesGrowWithSmallerDivisors)
{
    struct Case {
        int divisor;
        int x, y, w, h;  // on the 640 x 480 screen
    };
    const Case cases[] = {
        {5, 192, 192, 256, 96}, {4, 160, 180, 320, 120}, {3, 107, 160, 426, 160},
        {2, 0, 120, 640, 240},  {1, 0, 0, 640, 480},
    };
    ASSERT_EQ(SCREEN_W, 640);
    const int object = OBJ_OPENING_FIRST + 1;
    const int colour = object_colour(object);
    for (const Case& c : cases) {
        clear_to_color(screen, makecol(0, 0, 255));
        show_opening_picture(object, c.divisor);
        int inside = 0;
        int elsewhere = 0;
        for (int y = 0; y < SCREEN_H; y++) {
            for (int x = 0; x < SCREEN_W; x++) {
                const int pixel = getpixel(screen, x, y);
                const bool in = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                if (in) inside += pixel == colour;
                else elsewhere += pixel != 0;
            }
        }
        EXPECT_EQ(inside, c.w * c.h) << "divisor " << c.divisor;
        EXPECT_EQ(elsewhere, 0) << "divisor " << c.divisor << ": the rest of the screen is cleared";
    }
}

// A one-track piece whose track is the given event stream.
struct TestMidi {
    explicit TestMidi(std::vector<unsigned char> events, int track = 0) : bytes(std::move(events))
    {
        midi.divisions = 96;
        midi.track[track].data = bytes.data();
        midi.track[track].len = int(bytes.size());
    }
    std::vector<unsigned char> bytes;
    MIDI midi{};
};

TEST(MusicTempo, FirstTempoEventOfThePiece)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> events;
        int track;
        long microseconds;
    };
    const Case cases[] = {
        {"no events", {}, 0, 500000},
        {"tempo first", {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, 0, 1000000},
        {"after notes, running status, a program change and a time signature",
         {0x00, 0x90, 0x40, 0x7F, 0x83, 0x60, 0x40, 0x00, 0x00, 0xC0, 0x05, 0x00, 0xFF, 0x58, 0x04, 0x04, 0x02,
          0x18, 0x08, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x51, 0x03, 0x00, 0x03, 0xE8},
         0, 1000},
        {"in a later track", {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}, 3, 600000},
        {"cut short", {0x00, 0xFF, 0x51, 0x03, 0x01}, 0, 500000},
        {"notes only", {0x00, 0x90, 0x40, 0x7F, 0x60, 0x80, 0x40, 0x00}, 0, 500000},
    };
    for (const Case& c : cases) {
        TestMidi piece(c.events, c.track);
        EXPECT_EQ(midi_beat_microseconds(&piece.midi), c.microseconds) << c.name;
    }
    EXPECT_EQ(midi_beat_microseconds(nullptr), 500000);
}

// Lengths that claim more than the track holds, up to and past 2^31, end the scan without reading
// outside the track. The track sits in a buffer of its own with guard bytes on both sides that hold a
// tempo event, so a scan that strays past either end finds a tempo the track does not have.
TEST(MusicTempo, HostileLengthsNeverLeaveTheTrack)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> events;
    };
    const Case cases[] = {
        {"meta length 2^31", {0x00, 0xFF, 0x01, 0x88, 0x80, 0x80, 0x80, 0x00, 0x41}},
        {"meta length 2^32 - 1 (-1 as an int)", {0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x41}},
        {"meta length of ten continued bytes", {0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0x7F, 0x41}},
        {"sysex length 2^31", {0x00, 0xF0, 0x88, 0x80, 0x80, 0x80, 0x00, 0xF7}},
        {"escape length 2^31 + 2^30", {0x00, 0xF7, 0x8C, 0x80, 0x80, 0x80, 0x00, 0x00}},
        {"meta length one past the end", {0x00, 0xFF, 0x01, 0x03, 0x41, 0x42}},
        {"tempo length past the end", {0x00, 0xFF, 0x51, 0x83, 0x00, 0x0F}},
        {"length field cut by the end", {0x00, 0xFF, 0x01, 0x88, 0x80}},
        {"delta time cut by the end", {0x00, 0x90, 0x40, 0x7F, 0x88, 0x80}},
    };
    const std::vector<unsigned char> guard = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01};  // 1 microsecond a beat
    for (const Case& c : cases) {
        std::vector<unsigned char> buffer = guard;
        buffer.insert(buffer.end(), c.events.begin(), c.events.end());
        buffer.insert(buffer.end(), guard.begin(), guard.end());
        MIDI midi{};
        midi.divisions = 96;
        midi.track[0].data = buffer.data() + guard.size();
        midi.track[0].len = int(c.events.size());
        EXPECT_EQ(midi_beat_microseconds(&midi), 500000) << c.name;
    }
}

TEST(MusicBeatWait, MusicThatNeverGetsThereCannotHoldTheGame)
{
    // No music plays here, so midi_pos never reaches the beat; at 1 ms a beat the wait is over in 18 ms.
    TestMidi fast({0x00, 0xFF, 0x51, 0x03, 0x00, 0x03, 0xE8});
    ASSERT_LT(midi_pos, 17);
    wait_for_music_beat(17, &fast.midi, std::chrono::steady_clock::now());
    EXPECT_LT(midi_pos, 17) << "the wait ended on its bound, not on the beat";

    // Music started long ago at the ordinary tempo: nothing left to wait for.
    TestMidi plain({});
    wait_for_music_beat(17, &plain.midi, std::chrono::steady_clock::now() - std::chrono::hours(1));
    EXPECT_LT(midi_pos, 17);
}

}  // namespace
}  // namespace vexmoor::test
