// particle_state.cpp -- the fire as a whole between games: emptied at the start of each game, and hashed
// for the checkpoints of recorded games.
#include <cstring>

#include "base/base.h"
#include "effects/effects.h"
#include "effects/particle_system.h"
#include "shell/shell.h"

namespace vexmoor {

void reset_particles()
{
    if (!particle_system) return;
    ParticleSystem& fire = *particle_system;
    for (int i = 0; i < fire.particle_count(); i++) fire.particle(i).alive = 0;
    for (int row = 0; row < fire.half_height(); row++) std::memset(fire.heat_row(row), 0, fire.half_width());
}

std::uint64_t hash_particle_state(std::uint64_t h)
{
    if (!particle_system) return h;
    ParticleSystem& fire = *particle_system;
    for (int i = 0; i < fire.particle_count(); i++) {
        const Particle& p = fire.particle(i);
        if (!p.alive) continue;
        const float place[4] = {p.x, p.y, p.vx, p.vy};
        h = hash_int(h, i);
        h = hash_bytes(h, place, sizeof place);
    }
    for (int row = 0; row < fire.half_height(); row++) h = hash_bytes(h, fire.heat_row(row), fire.half_width());
    return h;
}

}  // namespace vexmoor
