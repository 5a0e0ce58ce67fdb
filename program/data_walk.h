// data_walk.h -- walks the structure of "demo.dat" before the library loads it: every header, property and
// object chunk must be present and every size must fit the bytes that follow it, so that a damaged or foreign
// file is refused with a reason instead of sending the library's loader into a crash or an allocation of
// gigabytes.
#pragma once

namespace vexmoor {

// True when the file at path is a data file whose every header, property and object fits the bytes
// that follow it, so the library can load it without reading wild sizes. Otherwise false, with a reason.
bool check_data_file_structure(const char* path, char* problem, int problem_size);

}  // namespace vexmoor
