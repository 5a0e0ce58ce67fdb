// particle_system.h -- the fire effect: a pool of point particles heating a half-resolution map that
// scrolls with the world, diffuses, cools and is added onto the frame.
#pragma once

#include <allegro.h>

namespace vexmoor {

class ParticleSystem {
public:
    explicit ParticleSystem(int particle_count);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    void update(fixed scroll);
    void draw(BITMAP* bitmap);
    void emit(float x, float y, int count, float speed, float angle_min, float angle_max);
    void emit_moving(float x, float y, float vx, float vy, int count, float speed, float angle_min, float angle_max);
};

}  // namespace vexmoor
