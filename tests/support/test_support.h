// test_support.h -- what every unit test binary shares: the library initialised with a real window
// (tests run under an X server), mode switches and the game's data file.
// Built on GoogleTest.
#pragma once

#include <allegro.h>

namespace vexmoor::test {

// Sets a windowed mode of w x h at the given depth (15 or 16); true on success. The environment starts
// every binary at 640 x 480, 16 bpp; a test that switches should switch back with restore_default_mode().
bool set_test_mode(int w, int h, int depth = 16);
void restore_default_mode();

// Loads the built demo.dat once per binary and sets vexmoor::datafile to it.
DATAFILE* load_test_datafile();

}  // namespace vexmoor::test
