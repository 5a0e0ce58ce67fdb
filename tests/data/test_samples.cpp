// test_samples.cpp -- the sound effects as the mixer gets them: loud enough to hear, never clipped, in
// the order of loudness the game expects, and an engine hum whose loop point makes no click.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "data/demo_objects.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

constexpr int MIDDLE = 32768;  // the library keeps 16-bit samples unsigned

int value(const SAMPLE* s, unsigned long i) { return static_cast<const unsigned short*>(s->data)[i] - MIDDLE; }

int peak(const SAMPLE* s)
{
    int p = 0;
    for (unsigned long i = 0; i < s->len; ++i) p = std::max(p, std::abs(value(s, i)));
    return p;
}

class Samples : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(test::load_test_datafile(), nullptr); }
};

struct LevelCase {
    int object;
    int lowest_peak;  // below this the effect would be lost under the music
};

TEST_F(Samples, EveryEffectIsAudibleAndNeverClipped)
{
    const LevelCase cases[] = {{OBJ_ALIEN_EXPLOSION_SAMPLE, 16000}, {OBJ_SHIP_EXPLOSION_SAMPLE, 20000},
                               {OBJ_ENGINE_SAMPLE, 12000},          {OBJ_LAUNCH_SAMPLE, 12000},
                               {OBJ_TITLE_SAMPLE, 16000}};
    for (const LevelCase& c : cases) {
        const int p = peak(data_sample(c.object));
        EXPECT_GE(p, c.lowest_peak) << "object " << c.object;
        EXPECT_LT(p, 32767) << "object " << c.object << " reaches full scale";
    }
}

TEST_F(Samples, TheShipsExplosionIsTheLoudestAndLongestBlast)
{
    const SAMPLE* ship = data_sample(OBJ_SHIP_EXPLOSION_SAMPLE);
    const SAMPLE* alien = data_sample(OBJ_ALIEN_EXPLOSION_SAMPLE);
    EXPECT_GT(peak(ship), peak(alien));
    EXPECT_GT(ship->len, alien->len);
}

TEST_F(Samples, OneShotEffectsStartAndEndInSilence)
{
    const int one_shots[] = {OBJ_ALIEN_EXPLOSION_SAMPLE, OBJ_SHIP_EXPLOSION_SAMPLE, OBJ_LAUNCH_SAMPLE, OBJ_TITLE_SAMPLE};
    for (int index : one_shots) {
        const SAMPLE* s = data_sample(index);
        EXPECT_LT(std::abs(value(s, 0)), 64) << "object " << index;
        EXPECT_LT(std::abs(value(s, s->len - 1)), 64) << "object " << index;
    }
}

// Played looped, the engine goes from its last sample straight to its first: that step must be no
// bigger than the steps inside the sound, or every loop clicks.
TEST_F(Samples, EngineHumLoopsWithoutAClick)
{
    const SAMPLE* engine = data_sample(OBJ_ENGINE_SAMPLE);
    ASSERT_GT(engine->len, 2u);
    int largest_step = 0;
    for (unsigned long i = 1; i < engine->len; ++i)
        largest_step = std::max(largest_step, std::abs(value(engine, i) - value(engine, i - 1)));
    const int wrap_step = std::abs(value(engine, 0) - value(engine, engine->len - 1));
    EXPECT_LE(wrap_step, largest_step);
    // And the wrap continues the waveform's slope rather than jumping back to a different phase.
    const int slope_before = value(engine, engine->len - 1) - value(engine, engine->len - 2);
    const int slope_after = value(engine, 1) - value(engine, 0);
    EXPECT_LE(std::abs(slope_after - slope_before), largest_step / 2);
}

}  // namespace
}  // namespace vexmoor
