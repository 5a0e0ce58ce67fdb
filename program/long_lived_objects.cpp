// long_lived_objects.cpp -- the game's three long-lived objects and the 25 Hz effects timer, created after
// the game mode is set and released in a fixed order at shutdown.
// Built on the Allegro 4 game library.
#include "effects/effects.h"
#include "game/game.h"
#include "hiscore/hiscore.h"
#include "program/long_lived_objects.h"
#include "program/startup.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

void create_long_lived_objects()
{
    create_hiscore_table();
    replay_follow_table();  // the best games' recordings follow the table just loaded
    if (!create_particle_system()) fail_startup("Not enough memory for the fire effect\n");
    if (!create_metaball_pool()) fail_startup("Not enough memory for the metaball images\n");
}

void destroy_long_lived_objects()
{
    destroy_hiscore_table();  // writes "hiscore.dat"
    destroy_particle_system();
    destroy_metaball_pool();
}

}  // namespace vexmoor
