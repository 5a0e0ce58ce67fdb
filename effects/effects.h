// effects.h -- the particle fire and the scripted screen wipes, as the game calls them.
#pragma once

namespace vexmoor {

class ParticleSystem;
extern ParticleSystem* particle_system;  // created at start-up with 1024 particles

constexpr int PARTICLE_COUNT = 1024;

// A burst of count particles at (x, y) pixels with base velocity (vx, vy) and a random extra speed up to
// speed, in all directions.
void emit_particles(float x, float y, float vx, float vy, int count, float speed);

// Waits for the music to reach beat, then plays one randomly chosen wipe on the screen.
// Returns -1 when a key (or a joystick button during the wait) interrupted it, 0 when it ran to its end.
int run_screen_wipe(int beat);

}  // namespace vexmoor
