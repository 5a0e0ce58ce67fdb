// test_world_fixture.h -- a quiet game world for driving the world update tick by tick: the data objects in
// memory, real particle and metaball pools, every sound call recorded instead of played.
// Built on GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/game.h"
#include "game/world_update.h"
#include "game/metaball_pool.h"
#include "shell/shell.h"
#include "tests/present/memory_datafile.h"

namespace vexmoor::test {

// Swaps the game's sound output for functions that append to sound_log, and sets up a known world
// for each test. SetUp installs the recorders in game_sound, creates the particle system and
// metaball pool, clears the keys and flags, then calls quiet_world. A test then changes game and
// key, runs an update and compares the globals and sound_log with what it expects. All of this
// state is global, so TearDown releases the keys, frees both pools and restores the saved sound
// functions.
enum class SoundCall { PLAY, ADJUST, STOP };

struct SoundEvent {
    SoundCall call;
    int object;  // data-file index of the sample
    int volume, pan, frequency, loop;
    bool operator==(const SoundEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SoundEvent& e)
{
    // Indexed by the value of the enumerator, so the order must follow SoundCall, and a new
    // enumerator needs a name here or the read runs past the array.
    static const char* const names[] = {"play", "adjust", "stop"};
    return out << names[int(e.call)] << "(" << e.object << ", " << e.volume << ", " << e.pan << ", " << e.frequency
               << ", " << e.loop << ")";
}

inline std::vector<SoundEvent> sound_log;

inline int sample_object(const SAMPLE* sample)
{
    // Samples are matched by address, giving the first index whose dat is this pointer, or -1 if
    // none is.
    for (int i = 0; i < DEMO_OBJECT_COUNT; i++)
        if (datafile[i].dat == sample) return i;
    return -1;
}

inline int record_play(const SAMPLE* s, int volume, int pan, int frequency, int loop)
{
    sound_log.push_back({SoundCall::PLAY, sample_object(s), volume, pan, frequency, loop});
    return 0;
}
inline void record_adjust(const SAMPLE* s, int volume, int pan, int frequency, int loop)
{
    sound_log.push_back({SoundCall::ADJUST, sample_object(s), volume, pan, frequency, loop});
}
inline void record_stop(const SAMPLE* s) { sound_log.push_back({SoundCall::STOP, sample_object(s), 0, 0, 0, 0}); }

class WorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_sound_ = game_sound;
        game_sound = GameSound{record_play, record_adjust, record_stop};
        sound_log.clear();
        particle_system = new ParticleSystem(PARTICLE_COUNT);
        metaball_pool = new MetaballPool();
        release_keys();
        cheat_flag = 0;
        turbo_flag = 0;
        quiet_world();
    }
    void TearDown() override
    {
        release_keys();
        cheat_flag = 0;
        turbo_flag = 0;
        delete particle_system;
        particle_system = nullptr;
        delete metaball_pool;
        metaball_pool = nullptr;
        game_sound = saved_sound_;
    }

    static void release_keys()
    {
        for (int i = 0; i < KEY_MAX; i++) key[i] = 0;
    }

    // The ship in the middle, at rest; every tick a control step; no aliens; dots high on the screen.
    static void quiet_world()
    {
        game.ship_x = (SCREEN_W / 2) * 8;
        game.ship_vx = 0;
        game.ship_frame = OBJ_SHIP_STRAIGHT;
        game.thrust = 0;
        game.thrusting = 0;
        game.ship_dead = 0;
        game.game_over = 0;
        game.score = 0;
        game.nukes_left = 3;
        game.control_delay = 0;
        game.control_divider = 0;
        game.scroll_accumulator = 0;
        game.projectile_flags = 0;
        game.clock_point_ms = 0;  // the world's clock from the start: its first effects step after 40 ms
        game.clock_step_ms = 0;
        game.active_aliens = 0;
        game.alien_ramp = 0;
        for (int i = 0; i < SCROLL_STAR_COUNT; i++) game.scroll_stars[i] = ScrollStar{0, 3 * i, 0, nullptr};
        for (Alien& alien : game.aliens) alien = Alien{100, 100, 1, -1, 0};
    }

    static int living_particles()
    {
        int n = 0;
        for (int i = 0; i < particle_system->particle_count(); i++) n += particle_system->particle(i).alive != 0;
        return n;
    }

    static int ship_column() { return game.ship_x >> 3; }
    static int pan(int column) { return column * 256 / SCREEN_W; }

    GameSound saved_sound_{};
    MemoryDatafile data_;
};

}  // namespace vexmoor::test
