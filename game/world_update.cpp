// world_update.cpp -- stand-in until the world update lands: the game ends at its first tick.
#include "game/game.h"

namespace vexmoor {

GameState game;

void update_world() { game.game_over = -1; }
void run_effects_ticks(fixed) {}

}  // namespace vexmoor
