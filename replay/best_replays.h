// best_replays.h -- the recordings of the high-score table's rows: replays/best-<rank>.vxr is the recording
// "hiscore.dat" names for that row, or absent. The table is the truth: the files are put in order from it at
// start-up and after every name entry, by single renames and whole-file replacements, and a recording is
// removed only once no row names it. A run killed at any moment therefore leaves every named recording under
// a best, parked or last name, and the next start finishes the work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hiscore/hiscore.h"

namespace vexmoor {

// "hiscore.dat" names each row's recording by its id. On its way to best-<rank>.vxr a recording is parked as
// replays/.best-<id>.vxr; last.vxr may hold it too.

// The id of a recording: a hash of its file's bytes, never 0 (which stands for no recording).
std::uint64_t recording_id(const std::vector<std::uint8_t>& bytes);
std::string parked_replay_path(std::uint64_t id);
// The file changes the best recordings are made by: the system's, replaced by tests to stop or fail them.
// rename and remove return 0 or -1 as the C library's do; replace is replace_file.
struct BestReplayCalls {
    int (*rename)(const char* from, const char* to);
    int (*remove)(const char* path);
    bool (*replace)(const char* path, const void* data, std::size_t size, unsigned mode);
};
extern BestReplayCalls best_replay_calls;
extern const BestReplayCalls SYSTEM_BEST_REPLAY_CALLS;
// Writes bytes as the parked recording of their id.
bool park_best_replay(const std::vector<std::uint8_t>& bytes);
// Makes each best-<rank>.vxr the recording rows[rank - 1] names (absent for 0), from the best, parked and
// last files, and removes every best or parked recording that neither rows nor keep names. A file the
// system will not read is left where it is.
void arrange_best_replays(const std::uint64_t (&rows)[HISCORE_ROWS], const std::uint64_t (&keep)[HISCORE_ROWS]);
// For a table from a file that named no recordings: each row's id is that of a best-<rank>.vxr recording
// its score, its own rank's first; 0 where none does.
void find_best_replays_by_score(const std::int32_t (&scores)[HISCORE_ROWS], std::uint64_t (&ids)[HISCORE_ROWS]);
// Moves every best and parked recording into replays/<name>/ under the same file names: how many, or -1
// when some could not be moved.
int set_aside_best_replays(const std::string& name);

}  // namespace vexmoor
