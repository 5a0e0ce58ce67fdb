// effects.h -- the particle fire and the scripted screen wipes, as the game calls them.
// Built on the Allegro 4 game library.
#pragma once

#include <cstdint>

namespace vexmoor {

class ParticleSystem;
extern ParticleSystem* particle_system;  // created at start-up with 1024 particles

constexpr int PARTICLE_COUNT = 1024;

// A burst of count particles at (x, y) pixels with base velocity (vx, vy) and a random extra speed up to
// speed, in all directions.
void emit_particles(float x, float y, float vx, float vy, int count, float speed);

// Frees every particle and cools the heat map: each game starts from the same fire.
void reset_particles();
// Mixes the particles and the heat map into hash h (for recordings of games).
std::uint64_t hash_particle_state(std::uint64_t h);

// Waits for the music to reach beat, then plays one randomly chosen wipe on the screen.
// Returns -1 when a key (or a joystick button during the wait) interrupted it, 0 when it ran to its end.
int run_screen_wipe(int beat);

}  // namespace vexmoor
