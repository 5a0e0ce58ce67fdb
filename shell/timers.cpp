// timers.cpp -- the four timer callbacks. They run in the library's timer context and only count.
#include "game/game.h"
#include "shell/shell.h"

namespace vexmoor {

void effects_timer_proc() { ++effects_ticks; }

void game_timer_proc() { ++game_ticks; }

void second_timer_proc()
{
    fps = frame_count.exchange(0);
    ++game.score;
}

void anim_timer_proc() { ++anim_ticks; }

}  // namespace vexmoor
