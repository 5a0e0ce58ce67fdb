// backup.h -- a consistent copy of a SQLite hall of fame taken while servers use it, and that copy put
// back, each in one step with SQLite's online backup. (PostgreSQL has pg_dump and pg_restore.)
#pragma once

#include <cstdint>
#include <string>

namespace vexmoor::scores {

struct CopyResult {
    bool ok = false;
    std::string error;        // why not, when not ok
    std::int64_t scores = 0;  // the scores the copy holds
};

// Copies the database at `database` into a new file at `file` (mode 0600, refused when something is
// there already), as one snapshot: what was committed when the copy began, nothing half-done. The copy
// is a single file (no write-ahead log beside it) and passes SQLite's integrity check; on any failure
// the new file is removed.
CopyResult backup_sqlite(const std::string& database, const std::string& file);

// Replaces the contents of the database at `database` (made, mode 0600, when missing) with the copy at
// `file`, in one transaction, after checking that the copy is a whole hall of fame.
CopyResult restore_sqlite(const std::string& file, const std::string& database);

}  // namespace vexmoor::scores
