// score_store.cpp -- the backend a database location names.
#include "server/score_store.h"
#include "server/store_postgres.h"
#include "server/store_sqlite.h"

#include <cstdio>

namespace vexmoor::scores {

// Picks the database backend by the prefix of its location, taking whatever is not a PostgreSQL
// address as a SQLite file, and writes end hashes at a fixed width: 255 becomes 00000000000000ff.
std::string end_hash_text(std::uint64_t end_hash)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(end_hash));
    return text;
}

std::unique_ptr<ScoreStore> open_store(const std::string& where, int connections)
{
    if (where.starts_with("postgresql://") || where.starts_with("postgres://"))
        return open_postgres_store(where, connections);
    return open_sqlite_store(where, connections);
}

}  // namespace vexmoor::scores
