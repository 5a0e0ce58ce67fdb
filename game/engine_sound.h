// engine_sound.h -- the engine's sound and the pan of the world's sounds.
#pragma once

namespace vexmoor {

constexpr int FULL_THRUST = 25;         // the engine's power runs 0..FULL_THRUST
constexpr int FULL_VOLUME_ENGINE = 64;  // the engine's volume at full thrust

// The pan of a sound that starts at a pixel column: (column * 256) / play_field_w(), so 0 at the left edge
// and nearly 255 at the right.
int sound_pan(int column);
// The engine's pan: the ship's column across the screen, 0..255.
int engine_pan();
// The engine's volume at a thrust: in proportion, FULL_VOLUME_ENGINE from full thrust on.
int engine_volume(int thrust);
// Sets the playing engine loop to volume and frequency, panned with the ship.
void adjust_engine_sound(int volume, int frequency);

}  // namespace vexmoor
