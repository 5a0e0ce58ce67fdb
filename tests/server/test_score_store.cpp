// test_score_store.cpp -- the hall of fame's database, run once on a SQLite file and once more on the
// PostgreSQL server named by VEXMOOR_TEST_DATABASE (tests/server/with_postgres.sh starts one): the
// table's order and ranks, one game stored once whatever its file, a database of the version before
// taken over, daily games in their dates' tables only, recordings kept byte for byte, names kept as typed, the submissions of an address counted over a minute, and two stores on one database (as two
// server processes) that still store a file once and keep one count per address.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <pqxx/pqxx>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "server/score_store.h"
#include "tests/server/store_fixture.h"

namespace vexmoor::scores {
namespace {

// Drives a ScoreStore through its public calls and compares ranks, tables, recordings and counts
// with values worked out by hand. Each test stores games made by score() through store_, which
// must start empty because ranks and row counts are checked exactly. Since score() derives a
// game's identity from its name, a test changes single fields to make a duplicate or a different
// game. Tests that reopen the database reset store_ first and then call open_store on the same
// where_, so what they read back can only come from the database.
class ScoreStoreTest : public FreshStoreTest {
protected:
    // Points also set the ticks, and the name sets the file hash, recording and end hash. Two
    // calls with one name therefore share a file hash, while different names give different games
    // even with equal points.
    static NewScore score(const std::string& name, std::int64_t points, int width = 640, int height = 480)
    {
        // Points of 100 give 1100 ticks, and -3 gives 997.
        return NewScore{name,        points,           1000 + points, width, height, "127.0.0.1", "hash-of-" + name,
                        "VXRP-" + name, std::hash<std::string>{}(name)};
    }

};

TEST_F(ScoreStoreTest, TableIsBestFirstTiesByEarlierSubmission)
{
    const std::pair<const char*, int> entered[] = {{"five", 5}, {"nine", 9}, {"five again", 5}, {"minus", -3},
                                                   {"nine again", 9}};
    // Each rank is the one held at the moment of storing, not the final one: "five" enters first
    // at 1, "five again" comes third behind "nine" and "five", and "nine again" second behind the
    // earlier nine.
    const std::int64_t expected_rank[] = {1, 1, 3, 4, 2};
    int i = 0;
    for (const auto& [name, points] : entered) {
        const Stored s = store_->store(score(name, points), 1000 + i);
        EXPECT_FALSE(s.duplicate);
        EXPECT_EQ(s.rank, expected_rank[i]) << name;
        EXPECT_EQ(s.row.name, name);
        EXPECT_EQ(s.row.submitted_ms, 1000 + i);
        i++;
    }
    // A score of 100 would lead the 640 x 480 table if sizes were mixed, so its absence below
    // shows that each size has its own.
    store_->store(score("elsewhere", 100, 800, 600), 2000);
    std::vector<std::string> names;
    for (const ScoreRow& r : store_->table(640, 480, 100)) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"nine", "nine again", "five", "five again", "minus"}));
    EXPECT_EQ(store_->table(640, 480, 2).size(), 2u);
    ASSERT_EQ(store_->table(800, 600, 100).size(), 1u);
    EXPECT_EQ(store_->table(800, 600, 100)[0].ticks, 1100);
    EXPECT_TRUE(store_->table(1024, 768, 100).empty());
    const std::vector<ScreenSize> sizes = store_->sizes();
    ASSERT_EQ(sizes.size(), 2u);
    // Five games against one.
    EXPECT_EQ(sizes[0].width, 640) << "the most played size comes first";
    EXPECT_EQ(sizes[1].width, 800);
}

TEST_F(ScoreStoreTest, SameGameIsStoredOnceWhateverItsFile)
{
    const NewScore ann = score("Ann", 10);
    EXPECT_FALSE(store_->has_game(ann.game()));
    EXPECT_FALSE(store_->store(ann, 1).duplicate);
    EXPECT_TRUE(store_->has_game(ann.game()));
    // Equal points already give Bob the same score, ticks and size as Ann, so copying the end hash
    // is enough to make the worlds equal.
    NewScore same_game = score("Bob", 10);  // another file (its hash) and name, the same world
    same_game.end_hash = ann.end_hash;
    EXPECT_TRUE(store_->store(same_game, 2).duplicate);
    // The reverse case: score, ticks and end hash all differ from Ann's, and the shared file hash
    // alone must make it a duplicate.
    NewScore same_file = score("Cy", 20);
    same_file.hash = ann.hash;
    EXPECT_TRUE(store_->store(same_file, 3).duplicate);
    // Each part of the world tells one game from another.
    const auto differs = [&](const char* what, auto change) {
        // The copy gets a file hash of its own, as otherwise the file alone would make it a
        // duplicate and the changed part would prove nothing.
        NewScore other = ann;
        other.hash = std::string("hash-of-") + what;
        change(other);
        EXPECT_FALSE(store_->has_game(other.game())) << what;
        EXPECT_FALSE(store_->store(other, 4).duplicate) << what;
    };
    differs("end hash", [](NewScore& s) { s.end_hash ^= 1; });
    differs("ticks", [](NewScore& s) { s.ticks++; });
    differs("score", [](NewScore& s) { s.score++; });
    differs("width", [](NewScore& s) { s.width = 800; });
    differs("height", [](NewScore& s) { s.height = 400; });
    // Ann and the copies with another end hash, ticks or score make four; the changed width and
    // height put the other two in tables of their own.
    ASSERT_EQ(store_->table(640, 480, 10).size(), 4u);
    EXPECT_EQ(store_->table(640, 480, 10).back().name, "Ann");
}

// A database of the version before games were keyed by their world: its rows, which have no end hash,
// are listed and downloaded as before, and new games are stored beside them.
TEST_F(ScoreStoreTest, TakesOverADatabaseOfTheVersionBefore)
{
    // The store lets go of the database before its tables are dropped and rebuilt over a separate
    // connection.
    store_.reset();
    // The four %s take the id's type, the type of the bytes and the two recordings, where SQLite
    // and PostgreSQL differ in syntax. Recordings are dropped before scores because they refer to
    // them, and their ids 1 and 2 rely on the new table numbering its rows from 1.
    const char* old_schema =
        "DROP TABLE IF EXISTS recordings; DROP TABLE IF EXISTS scores; DROP TABLE IF EXISTS submissions;"
        "CREATE TABLE scores (id %s PRIMARY KEY, name TEXT NOT NULL, score BIGINT NOT NULL, ticks BIGINT NOT NULL,"
        " width INTEGER NOT NULL, height INTEGER NOT NULL, submitted_ms BIGINT NOT NULL, address TEXT NOT NULL,"
        " hash TEXT NOT NULL UNIQUE);"
        "CREATE INDEX scores_by_size ON scores (width, height, score DESC, id);"
        "CREATE TABLE recordings (score_id BIGINT PRIMARY KEY REFERENCES scores (id), bytes %s NOT NULL);"
        "CREATE TABLE submissions (address TEXT NOT NULL, at_ms BIGINT NOT NULL);"
        "INSERT INTO scores (name, score, ticks, width, height, submitted_ms, address, hash)"
        " VALUES ('Old', 50, 900, 640, 480, 1, '192.0.2.1', 'h1'), ('Older', 50, 900, 640, 480, 2, '192.0.2.1', 'h2');"
        "INSERT INTO recordings VALUES (1, %s), (2, %s);";
    // snprintf cuts a longer text short and its result is not checked here, so a schema that grows
    // must still fit.
    char sql[2048];
    // An empty folder_ marks the PostgreSQL run, where where_ is a connection string; otherwise
    // where_ is the path of the SQLite file.
    if (folder_.empty()) {
        // The hex bytes 56 58 52 50 spell VXRP, which the recording is compared with below.
        std::snprintf(sql, sizeof sql, old_schema, "BIGSERIAL", "BYTEA", "'\\x56585250'::bytea", "'\\x56585250'::bytea");
        pqxx::connection c(where_);
        pqxx::work t(c);
        t.exec(sql);
        // Without the commit, pqxx rolls the work back when it goes out of scope and the old
        // tables would never appear.
        t.commit();
    } else {
        std::snprintf(sql, sizeof sql, old_schema, "INTEGER", "BLOB", "X'56585250'", "X'56585250'");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(where_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Opening is what migrates: no other call stands between the old schema and the reads below.
    store_ = open_store(where_, 8);
    const std::vector<ScoreRow> rows = store_->table(640, 480, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Old");
    EXPECT_EQ(rows[0].daily_day, NOT_DAILY_GAME) << "a row from before daily games is an ordinary game's";
    EXPECT_EQ(store_->recording(rows[1].id), "VXRP");
    NewScore same_numbers = score("New", 50);  // the old rows' size, ticks and score: another game all the same
    // score() gave 1050 ticks for 50 points; 900 makes the numbers equal to the old rows'.
    same_numbers.ticks = 900;
    const Stored stored = store_->store(same_numbers, 3);
    EXPECT_FALSE(stored.duplicate);
    // Both old rows also have 50 points and came earlier, so the new one ranks behind them.
    EXPECT_EQ(stored.rank, 3);
    EXPECT_TRUE(store_->store(same_numbers, 4).duplicate) << "the new row is keyed by its world";
    store_.reset();
    store_ = open_store(where_, 8);  // opened again: nothing left to migrate
    EXPECT_EQ(store_->table(640, 480, 10).size(), 3u);
}

// A daily game's score is ranked in its date's table at its size, and in no all-time table; the all-time
// tables and their sizes know nothing of daily games.
TEST_F(ScoreStoreTest, DailyGamesAreRankedInTheirDatesTableOnly)
{
    // Days count from 1970-01-01: 21184 to the start of 2028, then 31 for January and 28 more to
    // reach the 29th of February.
    constexpr int DAY = 21243;  // 2028-02-29
    const auto daily = [](const std::string& name, std::int64_t points, int day, int width = 640, int height = 480) {
        NewScore s = score(name, points, width, height);
        s.daily_day = day;
        return s;
    };
    EXPECT_EQ(store_->store(score("Ordinary", 50), 1).rank, 1);
    EXPECT_EQ(store_->store(daily("Leap", 40, DAY), 2).rank, 1) << "first in its own table, not behind 50";
    EXPECT_EQ(store_->store(daily("Leap best", 90, DAY), 3).rank, 1);
    // Behind 90 and 40 of the same date and size.
    EXPECT_EQ(store_->store(daily("Leap low", -200, DAY), 4).rank, 3);
    // Ten points rank first because a date has a separate table for each screen size.
    const Stored wide = store_->store(daily("Leap wide", 10, DAY, 800, 600), 5);
    EXPECT_EQ(wide.rank, 1);
    EXPECT_EQ(wide.row.daily_day, DAY);
    EXPECT_EQ(store_->store(daily("Day before", 500, DAY - 1), 6).rank, 1);
    EXPECT_EQ(store_->store(score("Ordinary low", 5), 7).rank, 2) << "the daily 500 is not ahead of it";

    std::vector<std::string> names;
    for (const ScoreRow& r : store_->daily_table(DAY, 640, 480, 100)) {
        names.push_back(r.name);
        EXPECT_EQ(r.daily_day, DAY) << r.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Leap best", "Leap", "Leap low"}));
    EXPECT_EQ(store_->daily_table(DAY, 640, 480, 2).size(), 2u);
    ASSERT_EQ(store_->daily_table(DAY, 800, 600, 100).size(), 1u);
    ASSERT_EQ(store_->daily_table(DAY - 1, 640, 480, 100).size(), 1u);
    EXPECT_EQ(store_->daily_table(DAY - 1, 640, 480, 100)[0].name, "Day before");
    EXPECT_TRUE(store_->daily_table(DAY + 1, 640, 480, 100).empty());
    // Ordinary games must not show up as the daily games of a day next to their marker value.
    EXPECT_TRUE(store_->daily_table(NOT_DAILY_GAME + 1, 640, 480, 100).empty());

    names.clear();
    for (const ScoreRow& r : store_->table(640, 480, 100)) {
        names.push_back(r.name);
        EXPECT_EQ(r.daily_day, NOT_DAILY_GAME) << r.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ordinary", "Ordinary low"}));
    EXPECT_TRUE(store_->table(800, 600, 100).empty());
    const std::vector<ScreenSize> sizes = store_->sizes();
    ASSERT_EQ(sizes.size(), 1u) << "800 x 600 has only a daily game";
    EXPECT_EQ(sizes[0].width, 640);
    EXPECT_EQ(store_->recording(wide.row.id), "VXRP-Leap wide");
}

// The rows that want a video: the first places of each all-time table and of each date's, with their
// places; a row by its id with its recording's hash.
TEST_F(ScoreStoreTest, LeadersAreTheFirstPlacesOfEveryTable)
{
    constexpr int DAY = 21243;
    std::vector<std::int64_t> ids;
    // Scores 100, 99, 98 and 97, so ids[0] to ids[3] run from best to worst.
    for (int i = 0; i < 4; i++) ids.push_back(store_->store(score("Pilot " + std::to_string(i), 100 - i), 1 + i).row.id);
    NewScore daily = score("Daily", 5);
    daily.daily_day = DAY;
    const std::int64_t daily_id = store_->store(daily, 10).row.id;
    const std::int64_t wide_id = store_->store(score("Wide", 1, 800, 600), 11).row.id;
    const std::int64_t best_id = store_->store(score("Late best", 500), 12).row.id;

    // Keyed by row id, so the order in which leaders() returns the rows is not checked, only which
    // rows come and at what place.
    std::map<std::int64_t, std::int64_t> places;
    for (const PlacedRow& p : store_->leaders(3)) places[p.row.id] = p.place;
    // "Late best" was stored last but its 500 leads, which pushes Pilot 2 and Pilot 3 out of the
    // first three.
    const std::map<std::int64_t, std::int64_t> expected = {
        {best_id, 1}, {ids[0], 2}, {ids[1], 3}, {daily_id, 1}, {wide_id, 1}};
    EXPECT_EQ(places, expected) << "the first three of 640 x 480, and the only ones of the others";
    for (const PlacedRow& p : store_->leaders(3)) EXPECT_EQ(p.row.hash, "hash-of-" + p.row.name);

    const std::optional<ScoreRow> row = store_->row(daily_id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Daily");
    EXPECT_EQ(row->daily_day, DAY);
    EXPECT_EQ(row->hash, "hash-of-Daily");
    EXPECT_EQ(store_->table(640, 480, 1)[0].hash, "hash-of-Late best") << "the lists give the hash too";
    // best_id belongs to the row stored last, so an id 1000 higher is not in use.
    EXPECT_FALSE(store_->row(best_id + 1000));
    ASSERT_TRUE(store_->remove(Removal{ids[0], "gone", false, 0}, 20));
    places.clear();
    for (const PlacedRow& p : store_->leaders(3)) places[p.row.id] = p.place;
    // With Pilot 0 gone, Late best is first, Pilot 1 second and Pilot 2 third. A row absent from
    // the map would read as 0 and fail here.
    EXPECT_EQ(places[ids[2]], 3) << "a removal moves the next one up";
}

TEST_F(ScoreStoreTest, KeepsRecordingsByteForByteAndNamesAsTyped)
{
    std::string bytes;
    // 7 and 256 have no common factor, so each run of 256 bytes holds every byte value once, the
    // zero byte included: 0, 7, 14 up to 252, then 3.
    for (int i = 0; i < 4096; i++) bytes += static_cast<char>(i * 7 % 256);
    // Quotes, SQL, markup, a backslash and characters of several bytes in UTF-8 must all come back
    // unchanged, neither escaped nor cut.
    const std::string names[] = {"O'Brien", "'); DROP TABLE scores;--", "<script>alert(1)</script>", "Zoë \"Z\" \\",
                                 "\xF0\x9F\x9A\x80"};
    std::vector<std::int64_t> ids;
    for (const std::string& name : names) {
        NewScore s = score(name, 1);
        // The name at the end makes each recording different, so one returned for the wrong row is
        // noticed.
        s.replay = bytes + name;
        ids.push_back(store_->store(s, 1).row.id);
    }
    for (std::size_t i = 0; i < ids.size(); i++) EXPECT_EQ(store_->recording(ids[i]), bytes + names[i]);
    // An unknown id gives no value at all, which differs from an empty recording.
    EXPECT_EQ(store_->recording(ids.back() + 1000), std::nullopt);
    std::vector<std::string> stored;
    for (const ScoreRow& r : store_->table(640, 480, 10)) stored.push_back(r.name);
    // Score and submission time are equal throughout, so the table falls back on the order of
    // storing.
    EXPECT_EQ(stored, std::vector<std::string>(std::begin(names), std::end(names)));
}

TEST_F(ScoreStoreTest, CountsAnAddresssSubmissionsOverAMinute)
{
    // The limit is 3 and the steps build on each other. At 60000 the submission of 0 is exactly a
    // minute old and no longer counts; at 60001 those of 1000, 2000 and 60000 fill the limit
    // again. The refused ones at 3000 and 59999 use up nothing, or 60000 would be refused too.
    const struct {
        const char* address;
        std::int64_t at;
        bool allowed;
    } steps[] = {
        {"10.0.0.1", 0, true},      {"10.0.0.1", 1000, true},   {"10.0.0.1", 2000, true},
        {"10.0.0.1", 3000, false},  {"10.0.0.2", 3000, true},   {"10.0.0.1", 59999, false},
        {"10.0.0.1", 60000, true},  {"10.0.0.1", 60001, false}, {"10.0.0.1", 62000, true},
    };
    for (const auto& step : steps)
        EXPECT_EQ(store_->note_submission(step.address, step.at, 3), step.allowed) << step.address << " at " << step.at;
}

TEST_F(ScoreStoreTest, KeepsEverythingWhenOpenedAgain)
{
    const std::int64_t id = store_->store(score("Ann", 10), 1).row.id;
    store_.reset();
    store_ = open_store(where_, 2);
    ASSERT_EQ(store_->table(640, 480, 10).size(), 1u);
    EXPECT_EQ(store_->recording(id), "VXRP-Ann");
}

TEST_F(ScoreStoreTest, TwoStoresOnOneDatabaseStoreAFileOnceAndCountAsOne)
{
    std::unique_ptr<ScoreStore> other = open_store(where_, 8);
    // Even threads use the first store and odd ones the second, so the calls compete both within a
    // store and between the two.
    ScoreStore* stores[] = {store_.get(), other.get()};
    std::atomic<int> stored{0}, allowed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; i++)
        threads.emplace_back([&, i] {
            ScoreStore& s = *stores[i % 2];
            // All 16 times, 5000 to 5015, lie within one minute, so exactly 5 may pass whichever
            // threads come first.
            if (s.note_submission("10.0.0.9", 5000 + i, 5)) ++allowed;
            NewScore same = score("Ann", 10);
            // Renamed only after score() has set the hashes: calling score() with the numbered
            // name would make 16 different games.
            same.name = "Ann " + std::to_string(i);
            if (!s.store(same, 5000 + i).duplicate) ++stored;
        });
    // The counters are final only once all threads have ended, and the threads use both stores
    // until then.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(stored.load(), 1);
    EXPECT_EQ(allowed.load(), 5);
    // Read through the second store, which must see the row whichever store wrote it.
    EXPECT_EQ(other->table(640, 480, 100).size(), 1u);
}

}  // namespace
}  // namespace vexmoor::scores
