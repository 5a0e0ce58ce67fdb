// data_check.h -- tells whether a data file is sound before the library loads it, and whether a loaded
// data file is the game's: the right kind of object at every index and the sizes the drawing code relies on.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

namespace vexmoor {

// True when the file at path is a data file whose every header, property and object fits the bytes
// that follow it, so the library can load it without reading wild sizes. Otherwise false, with a reason.
bool check_data_file_structure(const char* path, char* problem, int problem_size);

// True when a stream in the library's LZSS packing (size bytes at packed) copies only bytes it has
// unpacked or the zeros the unpacker starts with; false when it copies from the part of the unpacker's
// window that starts uninitialised, which would make every reading of it different.
bool lzss_copies_only_what_it_wrote(const unsigned char* packed, long size);

// True when data holds the game's objects at their indexes (any objects after them are accepted).
// Otherwise false, with a one-line reason in problem.
bool check_data_file(const DATAFILE* data, char* problem, int problem_size);

}  // namespace vexmoor
