// score_store.cpp -- the backend a database location names.
#include "server/score_store.h"

namespace vexmoor::scores {

std::unique_ptr<ScoreStore> open_store(const std::string& where, int connections)
{
    if (where.starts_with("postgresql://") || where.starts_with("postgres://"))
        return open_postgres_store(where, connections);
    return open_sqlite_store(where, connections);
}

}  // namespace vexmoor::scores
