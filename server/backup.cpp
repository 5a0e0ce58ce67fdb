// backup.cpp -- SQLite's online backup (sqlite3_backup_*) in both directions: every page copied in one
// step under one read transaction of the source, so the copy is the database as one commit left it, while
// the servers go on reading and writing in write-ahead-log mode.
#include "server/backup.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/private_file.h"

namespace vexmoor::scores {

namespace {

constexpr int BUSY_MS = 10000;    // how long a step waits for a writer's lock
constexpr int BUSY_TRIES = 30;    // steps tried before giving up when the destination stays locked

// A connection that closes itself.
class Connection {
public:
    Connection(const std::string& path, int flags)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            error_ = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
            return;
        }
        sqlite3_busy_timeout(db_, BUSY_MS);
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& error() const { return error_; }
    bool open() const { return error_.empty(); }

    // The first column of the first row of sql as text; empty with *failed set when the query fails.
    std::string single(const char* sql, bool* failed) const
    {
        sqlite3_stmt* stmt = nullptr;
        std::string value;
        *failed = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK;
        if (!*failed) {
            const int step = sqlite3_step(stmt);
            *failed = step != SQLITE_ROW && step != SQLITE_DONE;
            if (step == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// Copies every page of from into to in one step, retrying while another process holds a lock.
std::string copy_pages(const Connection& from, const Connection& to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) return sqlite3_errmsg(to.handle());
    int step = SQLITE_OK;
    for (int tries = 0; tries < BUSY_TRIES; tries++) {
        step = sqlite3_backup_step(backup, -1);
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    sqlite3_backup_finish(backup);
    if (step == SQLITE_DONE) return "";
    return step == SQLITE_BUSY || step == SQLITE_LOCKED ? "the database stayed locked by another process"
                                                        : sqlite3_errstr(step);
}

// Whether the database is a whole hall of fame: the integrity check passes and the scores table is there.
// Gives its number of scores, or the reason it is not.
std::string check_hall_of_fame(const Connection& db, std::int64_t* scores)
{
    bool failed = false;
    const std::string integrity = db.single("PRAGMA integrity_check", &failed);
    if (failed) return sqlite3_errmsg(db.handle());
    if (integrity != "ok") return "the integrity check failed: " + integrity;
    const std::string count = db.single("SELECT count(*) FROM scores", &failed);
    if (failed) return "it holds no hall of fame (no table of scores)";
    *scores = std::stoll(count);
    return "";
}

CopyResult failure(std::string error)
{
    CopyResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

CopyResult backup_sqlite(const std::string& database, const std::string& file)
{
    if (access(database.c_str(), F_OK) != 0) return failure("there is no database at " + database);
    std::string why;
    switch (create_private_file(file, &why)) {
    case PrivateFile::EXISTS: return failure(file + " exists already: a backup is written to a new file");
    case PrivateFile::FAILED: return failure(why);
    case PrivateFile::CREATED: break;
    }
    CopyResult result;
    {
        const Connection from(database, SQLITE_OPEN_READWRITE);
        const Connection to(file, SQLITE_OPEN_READWRITE);
        if (!from.open() || !to.open()) {
            result.error = !from.open() ? from.error() : to.error();
        } else if (const std::string error = copy_pages(from, to); !error.empty()) {
            result.error = "the copy failed: " + error;
        } else {
            bool failed = false;
            // One file that needs nothing beside it, whatever opens it later.
            to.single("PRAGMA journal_mode = DELETE", &failed);
            result.error = failed ? sqlite3_errmsg(to.handle()) : check_hall_of_fame(to, &result.scores);
        }
    }
    result.ok = result.error.empty();
    if (!result.ok) unlink(file.c_str());
    return result;
}

CopyResult restore_sqlite(const std::string& file, const std::string& database)
{
    if (access(file.c_str(), R_OK) != 0) return failure("cannot read the backup " + file);
    const Connection from(file, SQLITE_OPEN_READONLY);
    if (!from.open()) return failure(from.error());
    CopyResult result;
    if (const std::string error = check_hall_of_fame(from, &result.scores); !error.empty())
        return failure(file + " is not a backup of the hall of fame: " + error);
    std::string why;
    if (create_private_file(database, &why) == PrivateFile::FAILED) return failure(why);
    const Connection to(database, SQLITE_OPEN_READWRITE);
    if (!to.open()) return failure(to.error());
    if (const std::string error = copy_pages(from, to); !error.empty()) return failure("the restore failed: " + error);
    result.ok = true;
    return result;
}

}  // namespace vexmoor::scores
