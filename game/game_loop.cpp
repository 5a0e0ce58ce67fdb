// game_loop.cpp -- stand-in until the game loop lands: a game that is over at once.
#include "game/game.h"

namespace vexmoor {

void play_game() {}
void show_opening_picture(int, int) {}

}  // namespace vexmoor
