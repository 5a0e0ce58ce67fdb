// score_store.h -- where the hall of fame is kept: one interface, a SQLite file or a PostgreSQL
// database behind it. Every answer comes from the database, so any number of server processes may share
// one PostgreSQL database. Every query takes its values as parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexmoor::scores {

// A score of an ordinary game, whose start was free: it is ranked in the all-time tables. A daily game's
// score (its date, days since 1970-01-01 in UTC) is ranked only in its date's table.
constexpr int NOT_DAILY_GAME = -1;

// One accepted score as the table shows it.
struct ScoreRow {
    std::int64_t id = 0;
    std::string name;
    std::int64_t score = 0;
    std::int64_t ticks = 0;
    int width = 0, height = 0;
    std::int64_t submitted_ms = 0;  // milliseconds since 1970 (UTC) when it was stored
    int daily_day = NOT_DAILY_GAME;   // the daily game's date (days since 1970-01-01), or none
    std::string hash{};               // file_hash of its recording (lists, row and leaders give it)
};

// A row with its place in its own table (the all-time table of its size, or its date's), from 1.
struct PlacedRow {
    ScoreRow row;
    std::int64_t place = 0;
};

// One game, whatever bytes carry it: the world its playback reached (its size, ticks, score and the
// state hash at its end). The hall of fame ranks each game once.
struct GameKey {
    int width = 0, height = 0;
    std::int64_t ticks = 0;
    std::int64_t score = 0;
    std::uint64_t end_hash = 0;
};

// A verified score to store, with its recording.
struct NewScore {
    std::string name;
    std::int64_t score = 0;
    std::int64_t ticks = 0;
    int width = 0, height = 0;
    std::string address;         // the submitter's
    std::string hash;            // file_hash of the recording
    std::string replay;          // the recording's bytes
    std::uint64_t end_hash = 0;  // the world's state hash at the end of the game
    int daily_day = NOT_DAILY_GAME;  // the daily game's date, or none

    GameKey game() const { return GameKey{width, height, ticks, score, end_hash}; }
};

struct Stored {
    bool duplicate = false;  // the same game (or the same file) was stored before: nothing was stored now
    bool banned = false;     // an operator removed this game and banned it: nothing was stored now
    ScoreRow row;            // the row stored (when not a duplicate)
    std::int64_t rank = 0;   // its place in the table of its screen size (and date, for a daily game), from 1
};

struct ScreenSize {
    int width, height;
};

// What an operator removes: one score and its recording, and optionally bans.
struct Removal {
    std::int64_t id = 0;
    std::string reason;
    bool ban_game = false;            // the same game (the world it reached) is never stored again
    std::int64_t ban_prefix_until_ms = 0;  // when not 0: submissions from the network of the score's sender
                                           // (address_prefix) are refused until then (ms since 1970, UTC)
};

// A score an operator removed, as the `removed` table keeps it.
struct RemovedRow {
    ScoreRow row;                  // the score as it was listed
    std::string address;           // its submitter's
    std::int64_t removed_ms = 0;   // when it was removed
    std::string reason;
    bool banned_game = false;
    std::string ban_prefix;        // empty when no prefix was banned
    std::int64_t ban_until_ms = 0;
};

// Thrown when the database cannot be reached or refuses a query; the text says what happened.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Notes one submission from address at now_ms and tells whether it stays within limit submissions
    // in the minute up to now_ms (the refused ones count too). Safe across processes.
    virtual bool note_submission(const std::string& address, std::int64_t now_ms, int limit) = 0;
    // Whether this game is stored (a quick refusal before it is played; store() decides for certain).
    virtual bool has_game(const GameKey& game) = 0;
    // Stores the score and its recording in one transaction, stamped now_ms. When it returns without a
    // duplicate, the row and the recording are committed.
    virtual Stored store(const NewScore& score, std::int64_t now_ms) = 0;
    // The all-time table of one screen size (no daily games): best score first, ties by earlier
    // submission; at most limit rows.
    virtual std::vector<ScoreRow> table(int width, int height, int limit) = 0;
    // The table of one date's daily game at one screen size, in the same order.
    virtual std::vector<ScoreRow> daily_table(int day, int width, int height, int limit) = 0;
    // The screen sizes that have scores in the all-time tables, the most played first.
    virtual std::vector<ScreenSize> sizes() = 0;
    // The stored recording of a score, byte for byte; nothing when there is no such score.
    virtual std::optional<std::string> recording(std::int64_t id) = 0;
    // One score's row, with its recording's hash; nothing when there is no such score.
    virtual std::optional<ScoreRow> row(std::int64_t id) = 0;
    // The rows in the first `places` places of every table (each all-time table and each date's), with
    // their places, by id.
    virtual std::vector<PlacedRow> leaders(int places) = 0;

    // Until when submissions from this address prefix are refused, when an operator banned it and the
    // ban has not run out at now_ms.
    virtual std::optional<std::int64_t> banned_until(const std::string& prefix, std::int64_t now_ms) = 0;
    // Removes a score and its recording, notes it in the `removed` table with the reason and the bans,
    // all in one transaction, stamped now_ms. Nothing when there is no such score (nothing changed then).
    // Safe while servers use the database.
    virtual std::optional<RemovedRow> remove(const Removal& removal, std::int64_t now_ms) = 0;
    // Every removal, the latest first.
    virtual std::vector<RemovedRow> removed() = 0;
    // Asks the database one trivial question; throws StoreError when it does not answer.
    virtual void ping() = 0;
};

// The end hash as the database keeps it: 16 lowercase hex digits.
std::string end_hash_text(std::uint64_t end_hash);

// Opens (and creates what is missing in) the database, bringing the tables of an earlier version up to
// date (rows stored before games were keyed by their world keep working and count as distinct games): a postgresql:// or postgres:// connection string
// opens PostgreSQL, anything else is a SQLite file. connections: how many the process may hold at once.
// Throws StoreError when it cannot.
std::unique_ptr<ScoreStore> open_store(const std::string& where, int connections);

}  // namespace vexmoor::scores
