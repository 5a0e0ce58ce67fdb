// timers.cpp -- the three timer callbacks, which run in the library's timer context and only count, and
// the hooking of a tick counter to the retrace or to a timer. The world's points and effects steps come
// from its own ticks, not from these (game/world_clock.cpp).
#include "shell/shell.h"

namespace vexmoor {

void game_timer_proc() { ++game_ticks; }

void second_timer_proc() { fps = frame_count.exchange(0); }

void anim_timer_proc() { ++anim_ticks; }

void hook_tick_counter(void (*proc)(), int milliseconds)
{
    if (retrace_timing)
        retrace_proc = proc;
    else
        install_int(proc, milliseconds);
}

void unhook_tick_counter(void (*proc)())
{
    if (retrace_timing)
        retrace_proc = nullptr;
    else
        remove_int(proc);
}

}  // namespace vexmoor
