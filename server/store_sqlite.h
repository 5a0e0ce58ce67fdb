// store_sqlite.h -- the score store kept in a SQLite file, as open_store picks it for anything that is not
// a PostgreSQL connection string.
#pragma once

#include <memory>
#include <string>

#include "server/score_store.h"

namespace vexmoor::scores {

std::unique_ptr<ScoreStore> open_sqlite_store(const std::string& path, int connections);

}  // namespace vexmoor::scores
