// engine_sound.cpp -- the engine's looping sound: its volume follows the thrust, its pan the ship's column,
// as every sound of the world is panned by the column it starts at.
#include "game/engine_sound.h"
#include "game/game.h"
#include "game/world_update.h"

namespace vexmoor {

int sound_pan(int column)
{
    constexpr int CENTRE = 128;
    return play_field_w() > 0 ? column * 256 / play_field_w() : CENTRE;
}

int engine_pan() { return sound_pan(game.ship_x >> 3); }

int engine_volume(int thrust) { return thrust >= FULL_THRUST ? FULL_VOLUME_ENGINE : thrust * FULL_VOLUME_ENGINE / FULL_THRUST; }

void adjust_engine_sound(int volume, int frequency)
{
    game_sound.adjust(data_sample(OBJ_ENGINE_SAMPLE), volume, engine_pan(), frequency, TRUE);
}

}  // namespace vexmoor
