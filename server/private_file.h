// private_file.h -- files that hold players' addresses (the database, its backups) are made readable and
// writable by their owner only, whatever the umask.
#pragma once

#include <string>

namespace vexmoor::scores {

enum class PrivateFile { CREATED, EXISTS, FAILED };

// Creates an empty file at path with mode 0600 unless something is there already. FAILED with the reason
// in *why (as "cannot create PATH: REASON") when it can neither create it nor find it there.
PrivateFile create_private_file(const std::string& path, std::string* why);

// True when the file at path may be read by others than its owner (its group or anyone).
bool readable_by_others(const std::string& path);

}  // namespace vexmoor::scores
