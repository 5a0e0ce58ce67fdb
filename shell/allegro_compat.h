// allegro_compat.h -- the library's older text-mode, retrace and directory calls in one place, so that the
// rest of the game can use them by their familiar names without deprecation warnings.
// Built on the Allegro 4 game library.
#pragma once

namespace vexmoor {

// Background colour for textout/textprintf and friends; -1 draws text transparently. Returns the old value.
int text_mode(int mode);
// The background colour set by the last text_mode call (what the library's own textout uses).
int text_background();

int timer_can_simulate_retrace();
void timer_simulate_retrace(int enable);
int timer_is_using_retrace();

// Calls callback(path, attrib, param) for every entry matching the pattern; returns the number of entries.
int for_each_file(const char* pattern, int attrib, void (*callback)(const char* path, int attrib, int param), int param);

}  // namespace vexmoor
