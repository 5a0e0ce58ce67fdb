// replay_files.h -- recordings on disk: reading a file whole, and where the replays folder keeps last.vxr and
// the best-<rank>.vxr files that follow the high-score table's rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_format.h"

namespace vexmoor {

// Reads the whole file at path into bytes, refusing anything far bigger than a recording; the errno in
// *error when it cannot be opened or read.
enum class WholeFile { READ, CANNOT_OPEN, CANNOT_READ, TOO_BIG };
WholeFile read_whole_file(const char* path, std::vector<std::uint8_t>* bytes, int* error);
// Reads and decodes path; false with the reason in why.
bool read_recording_file(const char* path, Recording* recording, std::string* why);
// Where the game keeps its recordings, relative to the working directory.
constexpr const char REPLAY_FOLDER[] = "replays";
std::string last_replay_path();
std::string best_replay_path(int rank);  // rank 1..10

}  // namespace vexmoor
