// store_sqlite.cpp -- the hall of fame in one SQLite file: write-ahead logging with a sync at every
// commit, so that a committed score survives a killed server and a lost machine alike; readers do not
// wait for the writer. Writes take the write lock at their start (BEGIN IMMEDIATE), so that the count of
// an address's submissions and its new row are one step.
#include <sqlite3.h>

#include <cstdio>
#include <string_view>

#include "server/client_address.h"
#include "server/connection_pool.h"
#include "server/private_file.h"
#include "server/score_store.h"
#include "server/store_sqlite.h"

namespace vexmoor::scores {

namespace {

constexpr int BUSY_MS = 10000;       // how long a writer waits for another one
// A submission stops counting once it is this old; note_submission deletes it at exactly that age.
constexpr std::int64_t MINUTE_MS = 60000;

// AUTOINCREMENT keeps SQLite from giving a deleted row's id to a new one. That matters because
// removed has score_id as its primary key: a reused id would clash there when the second game was
// removed. daily_day is added later, for new files as well as old ones.
constexpr const char SCHEMA[] = R"(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    ticks INTEGER NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    submitted_ms INTEGER NOT NULL,
    address TEXT NOT NULL,
    hash TEXT NOT NULL UNIQUE,
    end_hash TEXT
);
CREATE INDEX IF NOT EXISTS scores_by_size ON scores (width, height, score DESC, id);
CREATE TABLE IF NOT EXISTS recordings (
    score_id INTEGER PRIMARY KEY REFERENCES scores (id),
    bytes BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS submissions (
    address TEXT NOT NULL,
    at_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS submissions_by_address ON submissions (address, at_ms);
CREATE INDEX IF NOT EXISTS submissions_by_time ON submissions (at_ms);
)";

// What operators removed, and what they banned (docs/score-server.md, "Moderation").
constexpr const char MODERATION_SCHEMA[] = R"(
CREATE TABLE IF NOT EXISTS removed (
    score_id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    ticks INTEGER NOT NULL,
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    submitted_ms INTEGER NOT NULL,
    address TEXT NOT NULL,
    hash TEXT NOT NULL,
    removed_ms INTEGER NOT NULL,
    reason TEXT NOT NULL,
    banned_game INTEGER NOT NULL,
    ban_prefix TEXT NOT NULL,
    ban_until_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS banned_games (
    width INTEGER NOT NULL,
    height INTEGER NOT NULL,
    ticks INTEGER NOT NULL,
    score INTEGER NOT NULL,
    end_hash TEXT NOT NULL,
    PRIMARY KEY (width, height, ticks, score, end_hash)
);
CREATE TABLE IF NOT EXISTS banned_prefixes (
    prefix TEXT PRIMARY KEY,
    until_ms INTEGER NOT NULL
);
)";

// Daily games came later: a database made before them gets their column (every row an ordinary game's)
// and the index of the daily tables. The column is added under the write lock that makes the tables, by one process only.
constexpr const char DAILY_COLUMN[] = "ALTER TABLE scores ADD COLUMN daily_day INTEGER NOT NULL DEFAULT -1";
// Kept out of SCHEMA because an older file has no daily_day column until DAILY_COLUMN has run, and
// an index on a missing column is an error.
constexpr const char DAILY_INDEX[] =
    "CREATE INDEX IF NOT EXISTS scores_by_day ON scores (daily_day, width, height, score DESC, id)";
// One game once, whatever bytes carry it. Rows of an earlier version have no end hash: NULLs differ in
// a unique index, so they never clash.
constexpr const char GAME_INDEX[] =
    "CREATE UNIQUE INDEX IF NOT EXISTS scores_by_game ON scores (width, height, ticks, score, end_hash)";

// One SQLite connection, closed with the object. It is opened with NOMUTEX, so SQLite does no
// locking of its own for it and two threads must not use it at the same time; the store takes its
// connections from the pool for each call.
class Database {
public:
    explicit Database(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite normally gives a handle even when opening fails, and the message is read from
            // it; the handle is null when there was no memory for one.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // A failed open still leaves a handle to release, and the destructor does not run for
            // a constructor that throws. The message was copied first because it belongs to the
            // handle.
            sqlite3_close(db_);
            throw StoreError("cannot open the SQLite file " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, BUSY_MS);
        // The journal mode is stored in the file, while the two settings below hold for this
        // connection only and so must be made on every open.
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = FULL");
        // SQLite leaves foreign keys unchecked unless a connection asks for them; without this the
        // REFERENCES in SCHEMA would have no effect.
        exec("PRAGMA foreign_keys = ON");
    }
    // The v2 form accepts statements that are not yet finalized and puts off the real close until
    // they are.
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // For SQL without values or wanted results; anything with values goes through Statement.
    void exec(const char* sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The text is copied before it is freed, and the connection's own message serves when
            // SQLite supplied none.
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw StoreError("SQLite: " + why);
        }
    }

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// One prepared statement; values are bound by position from 1.
class Statement {
public:
    // The length is passed along, so the text need not end in a zero byte. SQLite keeps its own
    // copy, so a query put together in a temporary string is fine.
    Statement(Database& db, std::string_view sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.data(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    // Also ends a query that was not read to its last row, such as the ones that take a single row
    // and return.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Returns the statement, so that binds and the step can be chained on a temporary that is
    // finalized at the end of the expression.
    Statement& bind(int at, std::int64_t value)
    {
        check(sqlite3_bind_int64(stmt_, at, value));
        return *this;
    }
    Statement& bind(int at, std::string_view text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once. The callers pass temporaries such
        // as the result of end_hash_text, which are gone before step runs.
        check(sqlite3_bind_text(stmt_, at, text.data(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind_blob(int at, std::string_view bytes)
    {
        check(sqlite3_bind_blob(stmt_, at, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }

    // The next row: true while there is one. A unique constraint gives the error code in *code when
    // code is given, instead of throwing.
    bool step(int* code = nullptr)
    {
        const int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        // Callers that pass code must look at it after a false, which otherwise means the
        // statement finished. The extended code tells a unique clash from other constraints, such
        // as NOT NULL.
        if (code && result == SQLITE_CONSTRAINT) {
            *code = sqlite3_extended_errcode(db_.handle());
            return false;
        }
        fail();
        return false;
    }

    // Valid after step has returned true, until the next step; a NULL reads as 0. Columns count
    // from 0, while bound values count from 1.
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const
    {
        // The text is asked for before its length, since fetching it may convert the value and the
        // length must be that of the converted text. NULL becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::string blob(int column) const
    {
        // SQLite returns a null pointer for a BLOB of length zero as well as for NULL, so both
        // come back as an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    void check(int result)
    {
        if (result != SQLITE_OK) fail();
    }
    // The message belongs to the connection and is replaced by later calls on it, so it is read at
    // once.
    [[noreturn]] void fail() { throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_.handle())); }

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A write transaction that rolls back unless committed.
class WriteTransaction {
public:
    // Waits up to BUSY_MS for another writer, then throws. In that case the destructor does not
    // run, so no ROLLBACK is sent for a transaction that never began.
    explicit WriteTransaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
    ~WriteTransaction()
    {
        // Calls SQLite directly and ignores the result, because exec throws and an exception
        // leaving a destructor would end the program.
        if (open_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit()
    {
        db_.exec("COMMIT");
        // Cleared after COMMIT has succeeded; if COMMIT throws, the destructor still rolls back.
        open_ = false;
    }

private:
    Database& db_;
    bool open_ = true;
};

// The columns every list reads, in read_row's order.
constexpr const char ROW_COLUMNS[] =
    "SELECT id, name, score, ticks, width, height, submitted_ms, daily_day, hash FROM scores ";

// The first places of every table: each row's place in its own table (its size's, and its date's for a
// daily game), in the tables' order.
constexpr const char LEADERS_QUERY[] =
    "SELECT id, name, score, ticks, width, height, submitted_ms, daily_day, hash, place FROM "
    "(SELECT *, row_number() OVER (PARTITION BY daily_day, width, height ORDER BY score DESC, id ASC) AS place "
    "FROM scores) WHERE place <= ? ORDER BY id";

// Expects columns 0 to 7 in the order of ROW_COLUMNS and leaves the hash empty. remove and removed
// use it with other columns from 8 on.
ScoreRow read_row(const Statement& s)
{
    return ScoreRow{s.integer(0), s.text(1), s.integer(2), s.integer(3), int(s.integer(4)), int(s.integer(5)),
                    s.integer(6), int(s.integer(7)), {}};
}

bool has_daily_column(Database& db)
{
    Statement columns(db, "SELECT 1 FROM pragma_table_info('scores') WHERE name = 'daily_day'");
    return columns.step();
}

// Within the transaction that makes the tables.
void add_daily_games(Database& db)
{
    // SQLite has no ADD COLUMN IF NOT EXISTS, and adding a column twice is an error, hence the
    // check. The write lock held by the caller keeps another process from adding it in between.
    if (!has_daily_column(db)) db.exec(DAILY_COLUMN);
    db.exec(DAILY_INDEX);
}

// A row read by ROW_COLUMNS, with its recording's hash.
ScoreRow read_listed_row(const Statement& s)
{
    ScoreRow r = read_row(s);
    r.hash = s.text(8);
    return r;
}

// Steps from the current position to the end, so the values must be bound and the statement not
// yet stepped.
std::vector<ScoreRow> read_rows(Statement& s)
{
    std::vector<ScoreRow> rows;
    while (s.step()) rows.push_back(read_listed_row(s));
    return rows;
}

// Each call works on one pooled connection. The methods that write hold a WriteTransaction from
// start to end, and since SQLite allows one writer at a time, what they check stays true until
// they commit; no separate lock per address or per game is needed. Early returns roll back through
// the transaction's destructor.
class SqliteStore final : public ScoreStore {
public:
    SqliteStore(const std::string& path, int connections)
        : pool_([path] { return std::make_unique<Database>(path); }, connections)
    {
        pool_.with_connection([](Database& db) {
            // All the set-up is one transaction: a second process starting now waits here and then
            // finds the work done, and a failure halfway leaves the file unchanged.
            WriteTransaction transaction(db);
            db.exec(SCHEMA);
            db.exec(MODERATION_SCHEMA);
            // A file of an earlier version keyed its rows by the file's hash only.
            Statement column(db, "SELECT count(*) FROM pragma_table_info('scores') WHERE name = 'end_hash'");
            // A count without GROUP BY gives exactly one row, so the result of step needs no test.
            column.step();
            if (column.integer(0) == 0) db.exec("ALTER TABLE scores ADD COLUMN end_hash TEXT");
            // Has to follow the check above, because the index uses end_hash. It is what makes
            // store see the same game in a different file as a duplicate.
            db.exec(GAME_INDEX);
            add_daily_games(db);
            transaction.commit();
            return 0;
        });
    }

    // Records the submission and returns true, or returns false when the address already has limit
    // rows from the last minute.
    bool note_submission(const std::string& address, std::int64_t now_ms, int limit) override
    {
        return pool_.with_connection([&](Database& db) {
            WriteTransaction transaction(db);
            // Removes every address's expired rows, so the count below needs no time condition.
            // With now_ms 100000, a row at 40000 goes and one at 40001 stays.
            Statement(db, "DELETE FROM submissions WHERE at_ms <= ?").bind(1, now_ms - MINUTE_MS).step();
            Statement count(db, "SELECT count(*) FROM submissions WHERE address = ?");
            count.bind(1, address).step();
            // Leaves without commit: a refused attempt adds no row and does not use up the limit,
            // and the delete above is rolled back too.
            if (count.integer(0) >= limit) return false;
            Statement(db, "INSERT INTO submissions (address, at_ms) VALUES (?, ?)").bind(1, address).bind(2, now_ms).step();
            transaction.commit();
            return true;
        });
    }

    // A quick look without the write lock. The game may be stored just after, so store still
    // relies on the unique index. Rows with a NULL end_hash do not match.
    bool has_game(const GameKey& game) override
    {
        return pool_.with_connection([&](Database& db) {
            Statement s(db, "SELECT 1 FROM scores WHERE width = ? AND height = ? AND ticks = ? AND score = ? AND end_hash = ?");
            s.bind(1, game.width).bind(2, game.height).bind(3, game.ticks).bind(4, game.score);
            s.bind(5, end_hash_text(game.end_hash));
            return s.step();
        });
    }

    // Score, recording and rank belong to one write transaction. A banned or duplicate game
    // returns early with its flag set and nothing stored.
    Stored store(const NewScore& score, std::int64_t now_ms) override
    {
        return pool_.with_connection([&](Database& db) {
            // Begun before the ban is checked, so a remove on another connection cannot add a ban
            // between the check and the insert.
            WriteTransaction transaction(db);
            Stored stored;
            if (game_banned(db, score)) {
                stored.banned = true;
                return stored;
            }
            Statement insert(db, "INSERT INTO scores (name, score, ticks, width, height, submitted_ms, address, hash, end_hash, "
                                 "daily_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, score.name).bind(2, score.score).bind(3, score.ticks).bind(4, score.width);
            insert.bind(5, score.height).bind(6, now_ms).bind(7, score.address).bind(8, score.hash);
            insert.bind(9, end_hash_text(score.end_hash)).bind(10, std::int64_t{score.daily_day});
            int constraint = 0;
            insert.step(&constraint);
            // Either unique rule leads here: the file's hash or the game's index. Any other broken
            // constraint is no duplicate and is thrown as an error below.
            if (constraint == SQLITE_CONSTRAINT_UNIQUE) {
                stored.duplicate = true;
                return stored;
            }
            if (constraint != 0) throw StoreError("SQLite: " + std::string(sqlite3_errmsg(db.handle())));
            // The id last inserted on this connection, so other connections cannot disturb it. It
            // is read before the recording's insert, which sets it again.
            const std::int64_t id = sqlite3_last_insert_rowid(db.handle());
            Statement(db, "INSERT INTO recordings (score_id, bytes) VALUES (?, ?)").bind(1, id).bind_blob(2, score.replay).step();
            // Counts the rows ahead and adds one: behind 900 and 700, a new 700 has two ahead and
            // ranks 3. Each ? takes its own value, which is why the score is bound twice.
            Statement rank(db, "SELECT count(*) FROM scores WHERE daily_day = ? AND width = ? AND height = ? AND "
                               "(score > ? OR (score = ? AND id < ?))");
            rank.bind(1, std::int64_t{score.daily_day}).bind(2, score.width).bind(3, score.height);
            rank.bind(4, score.score).bind(5, score.score).bind(6, id).step();
            stored.rank = rank.integer(0) + 1;
            stored.row = ScoreRow{id, score.name, score.score, score.ticks, score.width, score.height, now_ms,
                                  score.daily_day, score.hash};
            transaction.commit();
            return stored;
        });
    }

    std::vector<ScoreRow> table(int width, int height, int limit) override
    {
        return daily_table(NOT_DAILY_GAME, width, height, limit);
    }

    // Equal scores are listed with the lower id first, the same rule by which store counts the
    // rank. A table without games gives an empty list.
    std::vector<ScoreRow> daily_table(int day, int width, int height, int limit) override
    {
        return pool_.with_connection([&](Database& db) {
            Statement s(db, std::string(ROW_COLUMNS) + "WHERE daily_day = ? AND width = ? AND height = ? "
                                                       "ORDER BY score DESC, id ASC LIMIT ?");
            s.bind(1, std::int64_t{day}).bind(2, width).bind(3, height).bind(4, limit);
            return read_rows(s);
        });
    }

    // Ordered by the number of ordinary games, most first, with ties settled by width and height
    // so that the order is stable.
    std::vector<ScreenSize> sizes() override
    {
        return pool_.with_connection([&](Database& db) {
            Statement s(db, "SELECT width, height FROM scores WHERE daily_day = -1 GROUP BY width, height "
                            "ORDER BY count(*) DESC, width, height");
            std::vector<ScreenSize> sizes;
            while (s.step()) sizes.push_back({int(s.integer(0)), int(s.integer(1))});
            return sizes;
        });
    }

    // Returns nullopt for an unknown id, and after remove, which deletes the recording along with
    // the score.
    std::optional<std::string> recording(std::int64_t id) override
    {
        return pool_.with_connection([&](Database& db) -> std::optional<std::string> {
            Statement s(db, "SELECT bytes FROM recordings WHERE score_id = ?");
            s.bind(1, id);
            if (!s.step()) return std::nullopt;
            return s.blob(0);
        });
    }

    std::optional<ScoreRow> row(std::int64_t id) override
    {
        return pool_.with_connection([&](Database& db) -> std::optional<ScoreRow> {
            Statement s(db, std::string(ROW_COLUMNS) + "WHERE id = ?");
            s.bind(1, id);
            if (!s.step()) return std::nullopt;
            return read_listed_row(s);
        });
    }

    // Columns 0 to 8 are those of a listed row and column 9 is the place. Places are worked out on
    // each call, so they change as games are stored or removed.
    std::vector<PlacedRow> leaders(int places) override
    {
        return pool_.with_connection([&](Database& db) {
            Statement s(db, std::string(LEADERS_QUERY));
            s.bind(1, std::int64_t{places});
            std::vector<PlacedRow> rows;
            while (s.step()) rows.push_back(PlacedRow{read_listed_row(s), s.integer(9)});
            return rows;
        });
    }

    // Returns the end of a ban still running at now_ms. An expired row is ignored rather than
    // deleted.
    std::optional<std::int64_t> banned_until(const std::string& prefix, std::int64_t now_ms) override
    {
        return pool_.with_connection([&](Database& db) -> std::optional<std::int64_t> {
            Statement s(db, "SELECT until_ms FROM banned_prefixes WHERE prefix = ? AND until_ms > ?");
            s.bind(1, prefix).bind(2, now_ms);
            if (!s.step()) return std::nullopt;
            return s.integer(0);
        });
    }

    // Copies the score to removed, then deletes it and adds the bans, in one transaction, so a
    // game is not lost from one list without appearing in the other.
    std::optional<RemovedRow> remove(const Removal& removal, std::int64_t now_ms) override
    {
        return pool_.with_connection([&](Database& db) -> std::optional<RemovedRow> {
            WriteTransaction transaction(db);
            // Address, row and prefix start empty and are filled from the score; the rest comes
            // from the request.
            RemovedRow gone{{}, {}, now_ms, removal.reason, removal.ban_game, "", removal.ban_prefix_until_ms};
            std::string hash, end_hash;
            {
                // The inner block finalizes this query before the same table is changed below.
                // text makes copies, so the values outlive the statement.
                Statement s(db, "SELECT id, name, score, ticks, width, height, submitted_ms, daily_day, address, hash, "
                                "coalesce(end_hash, '') FROM scores WHERE id = ?");
                s.bind(1, removal.id);
                // Nothing has been written yet, so an unknown id just ends the transaction.
                if (!s.step()) return std::nullopt;
                gone.row = read_row(s);
                gone.address = s.text(8);
                hash = s.text(9);
                gone.row.hash = hash;
                end_hash = s.text(10);
                // A zero ban time leaves the prefix empty, and the empty prefix is what skips the
                // address ban further down.
                if (removal.ban_prefix_until_ms) gone.ban_prefix = address_prefix(gone.address);
            }
            const ScoreRow& r = gone.row;
            Statement note(db, "INSERT INTO removed (score_id, name, score, ticks, width, height, submitted_ms, address, "
                               "hash, removed_ms, reason, banned_game, ban_prefix, ban_until_ms) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            note.bind(1, r.id).bind(2, r.name).bind(3, r.score).bind(4, r.ticks).bind(5, r.width).bind(6, r.height);
            note.bind(7, r.submitted_ms).bind(8, gone.address).bind(9, hash).bind(10, now_ms).bind(11, removal.reason);
            note.bind(12, std::int64_t(removal.ban_game)).bind(13, gone.ban_prefix).bind(14, gone.ban_until_ms);
            note.step();
            // Before the score itself: with foreign keys on, SQLite refuses to delete a score that
            // a recording still refers to.
            Statement(db, "DELETE FROM recordings WHERE score_id = ?").bind(1, r.id).step();
            Statement(db, "DELETE FROM scores WHERE id = ?").bind(1, r.id).step();
            // OR IGNORE lets the same game be banned again without an error. A row without an end
            // hash is banned under empty text, as read by coalesce.
            if (removal.ban_game)
                Statement(db, "INSERT OR IGNORE INTO banned_games (width, height, ticks, score, end_hash) "
                              "VALUES (?, ?, ?, ?, ?)")
                    .bind(1, r.width).bind(2, r.height).bind(3, r.ticks).bind(4, r.score).bind(5, end_hash).step();
            // The later of the two ends wins, so a shorter ban does not cut an existing one: 5000
            // stored and 3000 asked for leaves 5000.
            if (!gone.ban_prefix.empty())
                Statement(db, "INSERT INTO banned_prefixes (prefix, until_ms) VALUES (?, ?) ON CONFLICT (prefix) "
                              "DO UPDATE SET until_ms = max(until_ms, excluded.until_ms)")
                    .bind(1, gone.ban_prefix).bind(2, gone.ban_until_ms).step();
            transaction.commit();
            return gone;
        });
    }

    // Latest removal first, and by higher id among those of the same moment. The hash is not
    // selected, so row.hash is empty in these rows.
    std::vector<RemovedRow> removed() override
    {
        return pool_.with_connection([&](Database& db) {
            // The list of removals keeps no date of a daily game: its rows read as ordinary games' (-1).
            Statement s(db, "SELECT score_id, name, score, ticks, width, height, submitted_ms, -1, address, removed_ms, "
                            "reason, banned_game, ban_prefix, ban_until_ms FROM removed ORDER BY removed_ms DESC, score_id DESC");
            std::vector<RemovedRow> rows;
            while (s.step())
                rows.push_back(RemovedRow{read_row(s), s.text(8), s.integer(9), s.text(10), s.integer(11) != 0, s.text(12),
                                          s.integer(13)});
            return rows;
        });
    }

    void ping() override
    {
        pool_.with_connection([](Database& db) {
            // A lookup by primary key, so it stays cheap in a large file. A failure to prepare or
            // run it throws, and returning normally is the good answer.
            Statement(db, "SELECT count(*) FROM scores WHERE id = 0").step();
            return 0;
        });
    }

private:
    // Whether an operator banned the game this score reached; called inside the storing transaction.
    static bool game_banned(Database& db, const NewScore& score)
    {
        // Uses the caller's connection, so it reads inside the same transaction that will insert
        // the score. The five columns are the table's primary key, so at most one row matches.
        Statement s(db, "SELECT 1 FROM banned_games WHERE width = ? AND height = ? AND ticks = ? AND score = ? "
                        "AND end_hash = ?");
        s.bind(1, score.width).bind(2, score.height).bind(3, score.ticks).bind(4, score.score);
        s.bind(5, end_hash_text(score.end_hash));
        return s.step();
    }

    ConnectionPool<Database> pool_;
};

}  // namespace

std::unique_ptr<ScoreStore> open_sqlite_store(const std::string& path, int connections)
{
    // The file holds the players' addresses: made for its owner only (the write-ahead log and its index
    // take the file's mode).
    std::string why;
    // Done before SQLite opens the path: SQLite would otherwise create the file itself, with the
    // process's default permissions.
    if (create_private_file(path, &why) == PrivateFile::FAILED) throw StoreError(why);
    // An existing file readable by others gets a warning and the server goes on; its mode is not
    // changed here.
    if (readable_by_others(path))
        std::fprintf(stderr, "vexmoor-scores: warning: %s may be read by other users (it holds addresses): "
                             "chmod 600 it\n", path.c_str());
    return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace vexmoor::scores
