// data_check.h -- tells whether a data file is sound before the library loads it, and whether a loaded
// data file is the game's: the right kind of object at every index and the sizes the drawing code relies on.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

namespace vexmoor {

// True when data holds the game's objects at their indexes (any objects after them are accepted).
// Otherwise false, with a one-line reason in problem.
bool check_data_file(const DATAFILE* data, char* problem, int problem_size);

}  // namespace vexmoor
