// store_postgres.cpp -- the hall of fame in a PostgreSQL database, which any number of server processes
// may share: a game is stored once by the unique constraints on its world and on its file's hash, the
// submissions of an address are counted under a lock on that address held by the transaction, and a
// commit is durable when it returns.
#include <pqxx/pqxx>

#include "server/client_address.h"
#include "server/connection_pool.h"
#include "server/score_store.h"
#include "server/store_postgres.h"

namespace vexmoor::scores {

namespace {

// The window rolls: note_submission counts the rows newer than now_ms minus this, rather than
// starting afresh at each full minute.
constexpr std::int64_t MINUTE_MS = 60000;
constexpr int STALE_ROWS_AT_ONCE = 100;  // old submissions removed by each new one
constexpr long SCHEMA_LOCK = 0x5658524C;  // the advisory lock that lets one process at a time make the tables

// daily_day is absent here even for a new database: DAILY_GAMES adds it, so new and old databases
// get the column the same way. The UNIQUE on hash refuses the same file twice, and scores_by_size
// holds a table in its own order, best score first and the lower id first among equals.
constexpr const char SCHEMA[] = R"(
CREATE TABLE IF NOT EXISTS scores (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL,
    score BIGINT NOT NULL,
    ticks BIGINT NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    submitted_ms BIGINT NOT NULL,
    address TEXT NOT NULL,
    hash TEXT NOT NULL UNIQUE,
    end_hash TEXT
);
CREATE INDEX IF NOT EXISTS scores_by_size ON scores (width, height, score DESC, id);
CREATE TABLE IF NOT EXISTS recordings (
    score_id BIGINT PRIMARY KEY REFERENCES scores (id),
    bytes BYTEA NOT NULL
);
CREATE TABLE IF NOT EXISTS submissions (
    address TEXT NOT NULL,
    at_ms BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS submissions_by_address ON submissions (address, at_ms);
CREATE INDEX IF NOT EXISTS submissions_by_time ON submissions (at_ms);
)";

// What operators removed, and what they banned (docs/score-server.md, "Moderation").
constexpr const char MODERATION_SCHEMA[] = R"(
CREATE TABLE IF NOT EXISTS removed (
    score_id BIGINT PRIMARY KEY,
    name TEXT NOT NULL,
    score BIGINT NOT NULL,
    ticks BIGINT NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    submitted_ms BIGINT NOT NULL,
    address TEXT NOT NULL,
    hash TEXT NOT NULL,
    removed_ms BIGINT NOT NULL,
    reason TEXT NOT NULL,
    banned_game BOOLEAN NOT NULL,
    ban_prefix TEXT NOT NULL,
    ban_until_ms BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS banned_games (
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    ticks BIGINT NOT NULL,
    score BIGINT NOT NULL,
    end_hash TEXT NOT NULL,
    PRIMARY KEY (width, height, ticks, score, end_hash)
);
CREATE TABLE IF NOT EXISTS banned_prefixes (
    prefix TEXT PRIMARY KEY,
    until_ms BIGINT NOT NULL
);
)";

// The lock that a ban and the storing of the same game take, so that neither slips past the other.
constexpr int GAME_LOCK = 0x56584247;

// The key of that lock for a game: the world it reached.
std::string game_key(int width, int height, std::int64_t ticks, std::int64_t score, const std::string& end_hash)
{
    // The separators keep neighbouring numbers apart: ticks 12 with score 345 gives
    // "320x200:12:345:", ticks 123 with score 45 gives "320x200:123:45:", and without them both
    // would run together as 12345. store and remove must build the key alike, or they would lock
    // different things for one game.
    return std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(ticks) + ":" +
           std::to_string(score) + ":" + end_hash;
}


// A database of an earlier version keyed its rows by the file's hash only; then one game once, whatever
// bytes carry it (rows without an end hash never clash: NULLs differ in a unique index).
constexpr const char MIGRATION[] = R"(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS end_hash TEXT;
CREATE UNIQUE INDEX IF NOT EXISTS scores_by_game ON scores (width, height, ticks, score, end_hash);
)";

// Daily games came later: a database made before them gets their column (every row an ordinary game's)
// and the index of the daily tables, under the lock that makes the tables.
constexpr const char DAILY_GAMES[] = R"(
ALTER TABLE scores ADD COLUMN IF NOT EXISTS daily_day INTEGER NOT NULL DEFAULT -1;
CREATE INDEX IF NOT EXISTS scores_by_day ON scores (daily_day, width, height, score DESC, id);
)";

// Reads by position, so a query must give id, name, score, ticks, width, height, submitted_ms and
// a day as columns 0 to 7; later columns are the caller's. The hash stays empty here because the
// queries that use this function do not all have it in the same place.
ScoreRow read_row(const pqxx::row& r)
{
    return ScoreRow{r[0].as<std::int64_t>(), r[1].as<std::string>(), r[2].as<std::int64_t>(), r[3].as<std::int64_t>(),
                    r[4].as<int>(), r[5].as<int>(), r[6].as<std::int64_t>(), r[7].as<int>(), {}};
}

// The columns every list reads, in read_listed_row's order.
constexpr const char ROW_COLUMNS[] =
    "SELECT id, name, score, ticks, width, height, submitted_ms, daily_day, hash FROM scores ";

// A row read by ROW_COLUMNS, with its recording's hash.
ScoreRow read_listed_row(const pqxx::row& r)
{
    ScoreRow row = read_row(r);
    row.hash = r[8].as<std::string>();
    return row;
}

// The first places of every table: each row's place in its own table (its size's, and its date's for a
// daily game).
constexpr const char LEADERS_QUERY[] =
    "SELECT id, name, score, ticks, width, height, submitted_ms, daily_day, hash, place FROM "
    "(SELECT *, row_number() OVER (PARTITION BY daily_day, width, height ORDER BY score DESC, id ASC) AS place "
    "FROM scores) AS placed WHERE place <= $1 ORDER BY id";

// Each call runs one transaction on a pooled connection through run. A pqxx transaction that goes
// out of scope without commit is rolled back, and the early returns below rely on that. What
// callers share lives in the database, where unique constraints, a row lock and advisory locks
// keep concurrent calls in order.
class PostgresStore final : public ScoreStore {
    // Runs work on a pooled connection; what the library throws becomes a StoreError.
    template <class Work>
    auto run(Work&& work)
    {
        try {
            return pool_.with_connection(std::forward<Work>(work));
        } catch (const pqxx::failure& e) {
            throw StoreError(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::usage_error& e) {
            // usage_error does not derive from failure in pqxx, so it needs its own catch to reach
            // the caller as a StoreError.
            throw StoreError(std::string("PostgreSQL: ") + e.what());
        }
    }

public:
    // The factory captures the connection string by value, so it does not depend on the caller's
    // string staying alive.
    PostgresStore(const std::string& connection_string, int connections)
        : pool_([connection_string] { return std::make_unique<pqxx::connection>(connection_string); }, connections)
    {
        run([](pqxx::connection& c) {
            pqxx::work t(c);
            // CREATE ... IF NOT EXISTS can still fail in PostgreSQL when another session is making
            // the same object at that moment. The lock lasts until the transaction ends, so a
            // second server starting now waits and then finds everything in place.
            t.exec_params("SELECT pg_advisory_xact_lock($1)", SCHEMA_LOCK);
            t.exec(SCHEMA);
            t.exec(MODERATION_SCHEMA);
            // Must follow SCHEMA, since it alters scores. The unique index on the game is made
            // here for new databases too, and store depends on it to recognise a game that arrives
            // in a different file.
            t.exec(MIGRATION);
            t.exec(DAILY_GAMES);
            // PostgreSQL rolls back table changes like any others, so a failure before this point
            // leaves the database as it was.
            t.commit();
            return 0;
        });
    }

    // Returns whether the submission may go on, and records it if so. With a limit of 10, the
    // tenth within a minute counts 9 rows and is recorded; the next one counts 10 and is refused.
    bool note_submission(const std::string& address, std::int64_t now_ms, int limit) override
    {
        return run([&](pqxx::connection& c) {
            pqxx::work t(c);
            // Held to the end of the transaction, so a second submission from this address waits
            // here and its count then sees the first one's row. Without the lock both could count
            // 9 and both be let in. Two addresses with the same hashtext merely wait for each
            // other.
            t.exec_params("SELECT pg_advisory_xact_lock(hashtext($1))", address);
            // Old rows of every address go a few at a time, skipping those another transaction is removing.
            t.exec_params("DELETE FROM submissions WHERE ctid IN (SELECT ctid FROM submissions WHERE at_ms <= $1 "
                          "LIMIT $2 FOR UPDATE SKIP LOCKED)",
                          now_ms - MINUTE_MS, STALE_ROWS_AT_ONCE);
            // The time condition is needed even after the delete, which stops at
            // STALE_ROWS_AT_ONCE and skips locked rows, so expired rows may still be there.
            const auto count = t.exec_params1("SELECT count(*) FROM submissions WHERE address = $1 AND at_ms > $2",
                                              address, now_ms - MINUTE_MS)[0].as<std::int64_t>();
            // Returning without commit adds no row, so refused attempts do not use up the limit.
            // The clean-up above is undone with it and left to a later submission.
            if (count >= limit) return false;
            t.exec_params("INSERT INTO submissions (address, at_ms) VALUES ($1, $2)", address, now_ms);
            t.commit();
            return true;
        });
    }

    // A row whose end_hash is NULL cannot match, because a comparison with NULL is not true. The
    // answer may be out of date by the time it is used, so store does not rely on it and checks
    // for itself.
    bool has_game(const GameKey& game) override
    {
        return run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            return !t.exec_params("SELECT 1 FROM scores WHERE width = $1 AND height = $2 AND ticks = $3 AND score = $4 "
                                  "AND end_hash = $5",
                                  game.width, game.height, game.ticks, game.score, end_hash_text(game.end_hash))
                        .empty();
        });
    }

    // Ends in one of three ways: banned, duplicate, or a row with its rank. The first two return
    // before the commit and leave nothing behind; in the third the score and its recording become
    // visible together.
    Stored store(const NewScore& score, std::int64_t now_ms) override
    {
        return run([&](pqxx::connection& c) {
            pqxx::work t(c);
            Stored stored;
            const std::string end_hash = end_hash_text(score.end_hash);
            // Must come before the ban is looked up. A remove that bans this game holds the same
            // lock until it has committed, so the query below sees that ban instead of missing it
            // by a moment.
            t.exec_params("SELECT pg_advisory_xact_lock($1, hashtext($2))", GAME_LOCK,
                          game_key(score.width, score.height, score.ticks, score.score, end_hash));
            if (!t.exec_params("SELECT 1 FROM banned_games WHERE width = $1 AND height = $2 AND ticks = $3 AND score = $4 "
                               "AND end_hash = $5",
                               score.width, score.height, score.ticks, score.score, end_hash)
                     .empty()) {
                stored.banned = true;
                return stored;
            }
            // ON CONFLICT names no columns, so it covers both the file's hash and the game's
            // unique index. A clash gives an empty result instead of an error, but the id drawn
            // from the sequence is spent all the same, so ids can have gaps.
            const pqxx::result inserted = t.exec_params(
                "INSERT INTO scores (name, score, ticks, width, height, submitted_ms, address, hash, end_hash, daily_day) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT DO NOTHING RETURNING id",
                score.name, score.score, score.ticks, score.width, score.height, now_ms, score.address, score.hash,
                end_hash_text(score.end_hash), score.daily_day);
            if (inserted.empty()) {
                stored.duplicate = true;
                return stored;
            }
            const auto id = inserted[0][0].as<std::int64_t>();
            // Comes after the score's insert, because score_id refers to that row.
            t.exec_params("INSERT INTO recordings (score_id, bytes) VALUES ($1, $2)", id,
                          pqxx::binarystring(score.replay.data(), score.replay.size()));
            // One more than the rows ahead in the same table: higher scores, and equal scores with
            // a lower id. With 900, 700 and 700 stored, a new 700 has three rows ahead and gets
            // rank 4. The new row does not count itself.
            stored.rank = t.exec_params1("SELECT count(*) FROM scores WHERE daily_day = $5 AND width = $1 AND "
                                         "height = $2 AND (score > $3 OR (score = $3 AND id < $4))",
                                         score.width, score.height, score.score, id, score.daily_day)[0]
                              .as<std::int64_t>() + 1;
            stored.row = ScoreRow{id, score.name, score.score, score.ticks, score.width, score.height, now_ms,
                                  score.daily_day, score.hash};
            t.commit();
            return stored;
        });
    }

    std::vector<ScoreRow> table(int width, int height, int limit) override
    {
        // An ordinary game's table is the daily table of the value that stands for no day, so both
        // kinds share one query and one order.
        return daily_table(NOT_DAILY_GAME, width, height, limit);
    }

    // The order must stay the one store uses for the rank and LEADERS_QUERY for the place, or a
    // game would be listed at a different position from the one reported.
    std::vector<ScoreRow> daily_table(int day, int width, int height, int limit) override
    {
        return run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            std::vector<ScoreRow> rows;
            for (const pqxx::row& r :
                 t.exec_params(std::string(ROW_COLUMNS) + "WHERE daily_day = $1 AND width = $2 AND height = $3 "
                                                          "ORDER BY score DESC, id ASC LIMIT $4",
                               day, width, height, limit))
                rows.push_back(read_listed_row(r));
            return rows;
        });
    }

    // The sizes with the most games come first, ties by width and then height. Daily games are
    // left out, so a size played only in daily games does not appear.
    std::vector<ScreenSize> sizes() override
    {
        return run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            std::vector<ScreenSize> sizes;
            for (const pqxx::row& r : t.exec("SELECT width, height FROM scores WHERE daily_day = -1 "
                                             "GROUP BY width, height ORDER BY count(*) DESC, width, height"))
                sizes.push_back({r[0].as<int>(), r[1].as<int>()});
            return sizes;
        });
    }

    std::optional<std::string> recording(std::int64_t id) override
    {
        // The return type is written out because nullopt and a string would not deduce to one
        // type.
        return run([&](pqxx::connection& c) -> std::optional<std::string> {
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_params("SELECT bytes FROM recordings WHERE score_id = $1", id);
            if (r.empty()) return std::nullopt;
            // Decodes the BYTEA value and copies it into a string, which outlives the query's
            // result.
            return pqxx::binarystring(r[0][0]).str();
        });
    }

    std::optional<ScoreRow> row(std::int64_t id) override
    {
        return run([&](pqxx::connection& c) -> std::optional<ScoreRow> {
            pqxx::read_transaction t(c);
            const pqxx::result r = t.exec_params(std::string(ROW_COLUMNS) + "WHERE id = $1", id);
            if (r.empty()) return std::nullopt;
            return read_listed_row(r[0]);
        });
    }

    // row_number gives equal scores different places, the lower id first: 500, 500 and 300 get 1,
    // 2 and 3, and places = 2 keeps the first two of each table. The rows come back by id, not by
    // place, so tables are mixed.
    std::vector<PlacedRow> leaders(int places) override
    {
        return run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            std::vector<PlacedRow> rows;
            for (const pqxx::row& r : t.exec_params(LEADERS_QUERY, places))
                rows.push_back(PlacedRow{read_listed_row(r), r[9].as<std::int64_t>()});
            return rows;
        });
    }

    // A ban that has run out stays in the table but no longer matches; until_ms equal to now_ms
    // already counts as over.
    std::optional<std::int64_t> banned_until(const std::string& prefix, std::int64_t now_ms) override
    {
        return run([&](pqxx::connection& c) -> std::optional<std::int64_t> {
            pqxx::read_transaction t(c);
            const pqxx::result r =
                t.exec_params("SELECT until_ms FROM banned_prefixes WHERE prefix = $1 AND until_ms > $2", prefix, now_ms);
            if (r.empty()) return std::nullopt;
            return r[0][0].as<std::int64_t>();
        });
    }

    // Moves a score to the list of removals, drops its recording and sets the bans asked for, all
    // in one transaction. An unknown id gives nullopt and changes nothing.
    std::optional<RemovedRow> remove(const Removal& removal, std::int64_t now_ms) override
    {
        return run([&](pqxx::connection& c) -> std::optional<RemovedRow> {
            pqxx::work t(c);
            // FOR UPDATE makes a second removal of the same id wait; once the first has committed,
            // the second finds no row and returns nullopt. A missing end hash is read as empty
            // text, since banned_games does not accept NULL.
            const pqxx::result found = t.exec_params(
                "SELECT id, name, score, ticks, width, height, submitted_ms, daily_day, address, hash, "
                "coalesce(end_hash, '') FROM scores WHERE id = $1 FOR UPDATE",
                removal.id);
            if (found.empty()) return std::nullopt;
            // A ban time of zero means no address ban, and the prefix then stays empty, which is
            // what the step further down tests.
            RemovedRow gone{read_row(found[0]), found[0][8].as<std::string>(), now_ms, removal.reason, removal.ban_game,
                            removal.ban_prefix_until_ms ? address_prefix(found[0][8].as<std::string>()) : "",
                            removal.ban_prefix_until_ms};
            gone.row.hash = found[0][9].as<std::string>();
            const ScoreRow& r = gone.row;
            const auto end_hash = found[0][10].as<std::string>();
            // Taken before the score is deleted. Otherwise the same game could be stored again
            // between its removal and the commit of its ban.
            t.exec_params("SELECT pg_advisory_xact_lock($1, hashtext($2))", GAME_LOCK,
                          game_key(r.width, r.height, r.ticks, r.score, end_hash));
            t.exec_params("INSERT INTO removed (score_id, name, score, ticks, width, height, submitted_ms, address, hash, "
                          "removed_ms, reason, banned_game, ban_prefix, ban_until_ms) "
                          "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)",
                          r.id, r.name, r.score, r.ticks, r.width, r.height, r.submitted_ms, gone.address,
                          found[0][9].as<std::string>(), now_ms, removal.reason, removal.ban_game, gone.ban_prefix,
                          gone.ban_until_ms);
            // The recording goes first: its foreign key would make PostgreSQL refuse to delete a
            // score it still refers to.
            t.exec_params("DELETE FROM recordings WHERE score_id = $1", r.id);
            t.exec_params("DELETE FROM scores WHERE id = $1", r.id);
            if (removal.ban_game)
                t.exec_params("INSERT INTO banned_games (width, height, ticks, score, end_hash) VALUES ($1, $2, $3, $4, $5) "
                              "ON CONFLICT DO NOTHING",
                              r.width, r.height, r.ticks, r.score, end_hash);
            // GREATEST keeps the later end when the prefix is already banned: with 5000 stored, a
            // new ban until 3000 leaves 5000, so a ban can be lengthened here but not shortened.
            if (!gone.ban_prefix.empty())
                t.exec_params("INSERT INTO banned_prefixes (prefix, until_ms) VALUES ($1, $2) ON CONFLICT (prefix) "
                              "DO UPDATE SET until_ms = GREATEST(banned_prefixes.until_ms, EXCLUDED.until_ms)",
                              gone.ban_prefix, gone.ban_until_ms);
            t.commit();
            return gone;
        });
    }

    // Newest removal first. The hash is not among the selected columns, so row.hash is empty in
    // these rows, unlike in the one remove returns.
    std::vector<RemovedRow> removed() override
    {
        return run([&](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            std::vector<RemovedRow> rows;
            for (const pqxx::row& r :
                 // The list of removals keeps no date of a daily game: its rows read as ordinary games' (-1).
                 t.exec("SELECT score_id, name, score, ticks, width, height, submitted_ms, -1, address, removed_ms, reason, "
                        "banned_game, ban_prefix, ban_until_ms FROM removed ORDER BY removed_ms DESC, score_id DESC"))
                rows.push_back(RemovedRow{read_row(r), r[8].as<std::string>(), r[9].as<std::int64_t>(),
                                          r[10].as<std::string>(), r[11].as<bool>(), r[12].as<std::string>(),
                                          r[13].as<std::int64_t>()});
            return rows;
        });
    }

    void ping() override
    {
        // Looking up a single id by primary key costs little however large the table is, yet it
        // fails if either the connection or the scores table is gone; run turns that into a
        // StoreError. The 0 returned carries no meaning.
        run([](pqxx::connection& c) {
            pqxx::read_transaction t(c);
            t.exec("SELECT count(*) FROM scores WHERE id = 0");
            return 0;
        });
    }

private:
    ConnectionPool<pqxx::connection> pool_;
};

}  // namespace

std::unique_ptr<ScoreStore> open_postgres_store(const std::string& connection_string, int connections)
{
    try {
        // The table set-up already reports through run. This catch covers a pqxx failure raised
        // outside it while the store is being built, so the caller sees the same error type.
        return std::make_unique<PostgresStore>(connection_string, connections);
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("PostgreSQL: ") + e.what());
    }
}

}  // namespace vexmoor::scores
