// replace_file.h -- what the replacement of files shows its tests and the quit signals: the system calls it
// syncs and renames with, and the removal of a replacement under way.
#pragma once

namespace vexmoor {

// The system calls that sync a replacement's files and rename it into place: the system's own, replaced by
// tests to watch their order or make them fail. Both return 0 or -1 with errno, as the system's do.
struct ReplaceFileCalls {
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};
extern ReplaceFileCalls replace_file_calls;
extern const ReplaceFileCalls SYSTEM_REPLACE_FILE_CALLS;

// Removes the temporary file of a replacement under way, if there is one, leaving the file it was to
// replace as it was. Only calls that are safe in a signal handler: it is for a process ended at once.
void remove_unfinished_replacement();

}  // namespace vexmoor
