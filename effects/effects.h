// effects.h -- the particle fire and the scripted screen wipes, as the rest of the game reaches them.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "shell/shell.h"

namespace vexmoor {

class ParticleSystem;
extern ParticleSystem* particle_system;  // created at start-up with PARTICLE_COUNT particles

constexpr int PARTICLE_COUNT = 1024;

// Start-up and shutdown: the one particle system with its cold heat map of half the play field's size
// (play_field_w, play_field_h). False (and nothing created) when there is no memory for it.
bool create_particle_system();
void destroy_particle_system();

// One effects tick of the fire; scroll is how far the world moves down in this tick, 16.16 pixels, >= 0.
void update_particles(fixed scroll);
// Adds the fire onto a 15- or 16-bit frame, handing every lit area it drew to record; nothing before the
// system is created.
void draw_particles(BITMAP* target, DirtyRecorder record);

// A burst of count particles at (x, y) pixels with base velocity (vx, vy) and a random extra speed up to
// speed, in all directions.
void emit_particles(float x, float y, float vx, float vy, int count, float speed);
// A burst of count particles at (x, y) pixels, at rest but for a random speed up to speed, in all
// directions.
void burst_particles(float x, float y, int count, float speed);

// Frees every particle and cools the heat map: each game starts from the same fire.
void reset_particles();
// Mixes the particles and the heat map into hash h (for recordings of games).
std::uint64_t hash_particle_state(std::uint64_t h);

// Waits for the music to reach beat, then plays one randomly chosen wipe on the screen.
// Returns -1 when a key (or a joystick button during the wait) interrupted it, 0 when it ran to its end.
int run_screen_wipe(int beat);

}  // namespace vexmoor
