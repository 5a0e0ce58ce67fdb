// test_sound_volume.cpp -- sound effects play at the player's effects volume, and at none while muted.
#include <gtest/gtest.h>

#include "shell/shell.h"

namespace vexmoor::test {
namespace {

// Sets the global settings case by case, compares what effect_volume makes of an asked volume,
// then puts the settings back.
TEST(SoundVolume, EffectsFollowTheEffectsVolumeAndTheMute)
{
    struct Case {
        int effects_volume;
        bool muted;
        int asked, played;
    };
    // The asked volume is scaled by the percentage and the fraction dropped: 255 at 10 % is 25.5,
    // played as 25.
    const Case cases[] = {
        {100, false, 255, 255}, {100, false, 100, 100}, {50, false, 200, 100}, {10, false, 255, 25},
        {0, false, 255, 0},     {100, true, 255, 0},    {50, true, 100, 0},
    };
    const Settings saved = settings;
    for (const Case& c : cases) {
        settings.effects_volume = c.effects_volume;
        settings.muted = c.muted;
        // Music stays at full, so an effect wrongly scaled by it would show.
        settings.music_volume = 100;
        EXPECT_EQ(effect_volume(c.asked), c.played)
            << c.asked << " at " << c.effects_volume << " %" << (c.muted ? ", muted" : "");
    }
    settings = saved;
}

}  // namespace
}  // namespace vexmoor::test
