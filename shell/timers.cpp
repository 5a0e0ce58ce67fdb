// timers.cpp -- the four timer callbacks. They run in the library's timer context and only count.
// Built on the Allegro 4 game library.
#include "game/game.h"
#include "shell/shell.h"

namespace vexmoor {

void effects_timer_proc() { ++effects_ticks; }

void game_timer_proc() { ++game_ticks; }

void second_timer_proc()
{
    fps = frame_count.exchange(0);
    ++game.second_points;  // counted into the score by the next world tick
}

void anim_timer_proc() { ++anim_ticks; }

}  // namespace vexmoor
