// allegro_compat.cpp -- forwards to the library's deprecated calls with the warning silenced here only.
// Built on the Allegro 4 game library.
#include "base/base.h"

#include <allegro.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace vexmoor {

int text_mode(int mode) { return ::text_mode(mode); }
int text_background() { return ::_textmode; }

int timer_can_simulate_retrace() { return ::timer_can_simulate_retrace(); }
void timer_simulate_retrace(int enable) { ::timer_simulate_retrace(enable); }
int timer_is_using_retrace() { return ::timer_is_using_retrace(); }

int for_each_file(const char* pattern, int attrib, void (*callback)(const char*, int, int), int param)
{
    return ::for_each_file(pattern, attrib, callback, param);
}

}  // namespace vexmoor

#pragma GCC diagnostic pop
