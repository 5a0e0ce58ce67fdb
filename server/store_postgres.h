// store_postgres.h -- the score store kept in PostgreSQL, as open_store picks it for a postgresql:// or
// postgres:// connection string.
#pragma once

#include <memory>
#include <string>

#include "server/score_store.h"

namespace vexmoor::scores {

std::unique_ptr<ScoreStore> open_postgres_store(const std::string& connection_string, int connections);

}  // namespace vexmoor::scores
