// data_check.h -- tells whether a loaded data file is the game's: the right kind of object at every
// index and the sizes the drawing code relies on.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

namespace vexmoor {

// True when data holds the game's objects. Otherwise false, with a one-line reason in problem.
bool check_data_file(const DATAFILE* data, char* problem, int problem_size);

}  // namespace vexmoor
