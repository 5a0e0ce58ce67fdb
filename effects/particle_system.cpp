// particle_system.cpp -- stand-in until the fire effect lands: accepts every call and draws nothing.
#include "effects/particle_system.h"

#include "effects/effects.h"

namespace vexmoor {

ParticleSystem* particle_system = nullptr;

ParticleSystem::ParticleSystem(int) {}
ParticleSystem::~ParticleSystem() = default;
void ParticleSystem::update(fixed) {}
void ParticleSystem::draw(BITMAP*) {}
void ParticleSystem::emit(float, float, int, float, float, float) {}
void ParticleSystem::emit_moving(float, float, float, float, int, float, float, float) {}

void emit_particles(float x, float y, float vx, float vy, int count, float speed)
{
    particle_system->emit_moving(x, y, vx, vy, count, speed, 0.0f, 6.2831855f);
}

}  // namespace vexmoor
