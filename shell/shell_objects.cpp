// shell_objects.cpp -- the three long-lived objects and the 25 Hz effects timer, created after the game
// mode is set and released in a fixed order at shutdown.
// Built on the Allegro 4 game library.
#include "effects/effects.h"
#include "effects/particle_system.h"
#include "game/metaball_pool.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_table.h"
#include "shell/shell.h"
#include "shell/startup.h"

namespace vexmoor {

void create_shell_objects()
{
    hiscore_table = new HiscoreTable();
    particle_system = new ParticleSystem(PARTICLE_COUNT);
    if (!particle_system->ready()) fail_startup("Not enough memory for the fire effect\n");
    metaball_pool = new MetaballPool();
    if (!metaball_pool->ready()) fail_startup("Not enough memory for the metaball images\n");
    install_int_ex(effects_timer_proc, BPS_TO_TIMER(25));
}

void destroy_shell_objects()
{
    remove_int(effects_timer_proc);
    delete hiscore_table;  // writes "hiscore.dat"
    hiscore_table = nullptr;
    delete particle_system;
    particle_system = nullptr;
    delete metaball_pool;
    metaball_pool = nullptr;
}

}  // namespace vexmoor
