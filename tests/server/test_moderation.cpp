// test_moderation.cpp -- what an operator removes and bans, run once on a SQLite file and once more on the
// PostgreSQL server named by VEXMOOR_TEST_DATABASE (tests/server/with_postgres.sh): a removal takes the row
// and its recording and notes why, the same file may come back unless the game was banned, a ban keeps the
// world a game reached (size, ticks, score, end hash) out whatever the file, a network's ban runs out, and a removal from another store
// (as from another process) while a server stores leaves every row either listed or removed. Also the
// reasons an operator may give. Built on GoogleTest.
#include <gtest/gtest.h>

#include <pqxx/pqxx>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "server/client_address.h"
#include "server/moderation.h"
#include "server/score_store.h"
#include "tests/server/store_fixture.h"

namespace vexmoor::scores {
namespace {

class ModerationTest : public FreshStoreTest {
protected:
    // The points settle the whole world of a game: 20 points give 1020 ticks and the end hash
    // 0xE0D0000 + 20. The file's hash and the recording follow from the name. Scores with
    // different points are thus different games, and different names are different files.
    static NewScore score(const std::string& name, std::int64_t points, const std::string& address = "192.0.2.7")
    {
        return NewScore{name, points, 1000 + points, 640, 480, address, "hash-of-" + name, "VXRP-" + name,
                        0xE0D0000u + std::uint64_t(points)};
    }

    // For scores that must be taken: a duplicate or a ban fails the test here, where its cause is
    // plain, and not later at an id that means nothing.
    std::int64_t stored_id(const NewScore& s, std::int64_t at = 1)
    {
        const Stored stored = store_->store(s, at);
        EXPECT_FALSE(stored.duplicate || stored.banned) << s.name;
        return stored.row.id;
    }

};

TEST_F(ModerationTest, RemovesTheRowAndItsRecordingAndNotesWhy)
{
    stored_id(score("first", 30));
    const std::int64_t id = stored_id(score("second", 20), 2);
    stored_id(score("third", 10));
    // The false and the 0 ask for no ban of the game and none of the network, which is why
    // ban_prefix is empty and banned_until finds nothing below.
    const std::optional<RemovedRow> gone = store_->remove(Removal{id, "played by a program", false, 0}, 5000);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->row.name, "second");
    EXPECT_EQ(gone->row.score, 20);
    EXPECT_EQ(gone->address, "192.0.2.7");
    EXPECT_EQ(gone->row.daily_day, NOT_DAILY_GAME);
    EXPECT_EQ(store_->recording(id), std::nullopt) << "the recording goes with its row";
    std::vector<std::string> names;
    for (const ScoreRow& r : store_->table(640, 480, 10)) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "third"}));

    const std::vector<RemovedRow> removed = store_->removed();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].row.id, id);
    EXPECT_EQ(removed[0].row.submitted_ms, 2);
    EXPECT_EQ(removed[0].removed_ms, 5000);
    EXPECT_EQ(removed[0].reason, "played by a program");
    EXPECT_FALSE(removed[0].banned_game);
    EXPECT_EQ(removed[0].ban_prefix, "");
    EXPECT_EQ(store_->banned_until("192.0.2.0/24", 5000), std::nullopt);

    // Without a ban the game may come back, e.g. under a better name, and ranks as any other.
    NewScore again = score("second", 20);
    // Only the name is changed after the score is built, so the file's hash, the recording and the
    // world are still those of the removed row. Anything the removal left behind would make this a
    // duplicate.
    again.name = "second, renamed";
    const Stored back = store_->store(again, 6000);
    EXPECT_FALSE(back.duplicate || back.banned);
    // With 20 points it belongs between the 30 and the 10 that stayed, so it is second again.
    EXPECT_EQ(back.rank, 2);
    EXPECT_NE(back.row.id, id) << "a removed score's id is never given again";
}

// A daily game's row is removed as any other, read whole: its date, its address.
TEST_F(ModerationTest, RemovesADailyGamesRow)
{
    NewScore daily = score("daily", 40);
    daily.daily_day = 21244;
    const std::int64_t id = stored_id(daily);
    const std::optional<RemovedRow> gone = store_->remove(Removal{id, "a bot", true, 0}, 7000);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->row.daily_day, 21244);
    EXPECT_EQ(gone->address, "192.0.2.7");
    // The row must be gone from its date's table as well, which is read apart from the all-time
    // table.
    EXPECT_TRUE(store_->daily_table(21244, 640, 480, 10).empty());
    ASSERT_EQ(store_->removed().size(), 1u);
    EXPECT_EQ(store_->removed()[0].address, "192.0.2.7");
}

TEST_F(ModerationTest, RemovingWhatIsNotThereChangesNothing)
{
    const std::int64_t id = stored_id(score("kept", 5));
    // Asks for both bans on an id that does not exist. Without a row there is no game and no
    // address to ban, and the last check of this test shows that no ban was noted.
    EXPECT_EQ(store_->remove(Removal{id + 1, "no such row", true, 99999}, 10), std::nullopt);
    EXPECT_EQ(store_->remove(Removal{id, "once", false, 0}, 10)->row.name, "kept");
    EXPECT_EQ(store_->remove(Removal{id, "twice", false, 0}, 11), std::nullopt) << "a row goes once";
    ASSERT_EQ(store_->removed().size(), 1u);
    // The second removal must not overwrite the note of the first, so the reason is still the
    // earlier one.
    EXPECT_EQ(store_->removed()[0].reason, "once");
    EXPECT_EQ(store_->banned_until("192.0.2.0/24", 10), std::nullopt);
}

TEST_F(ModerationTest, ABanKeepsTheWorldAGameReachedOut)
{
    const std::int64_t id = stored_id(score("cheat", 500));
    ASSERT_TRUE(store_->remove(Removal{id, "a bot", true, 0}, 100));
    EXPECT_TRUE(store_->removed()[0].banned_game);
    // The removed game had 1500 ticks, 500 points and the end hash 0xE0D0000 + 500 at 640 x 480.
    // The first case repeats all of these, and each later case changes one thing, so each field is
    // shown to be part of the ban.
    const struct {
        const char* what;
        int width, height;
        std::int64_t ticks, points;
        std::uint64_t end_hash;
        bool banned;
    } cases[] = {
        {"the same game in another file", 640, 480, 1500, 500, 0xE0D0000u + 500, true},
        {"another end", 640, 480, 1500, 500, 0xBEEF, false},
        {"another score", 640, 480, 1500, 501, 0xE0D0000u + 500, false},
        {"other ticks", 640, 480, 1499, 500, 0xE0D0000u + 500, false},
        {"another screen size", 800, 600, 1500, 500, 0xE0D0000u + 500, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The numbered names give each try a file hash of its own, so a refusal can only come from
        // the world it reached. Ticks and end hash are set afterwards, because score() works them
        // out from the points.
        NewScore s = score("try " + std::to_string(n++), c.points);
        s.width = c.width;
        s.height = c.height;
        s.ticks = c.ticks;
        s.end_hash = c.end_hash;
        const Stored stored = store_->store(s, 200);
        EXPECT_EQ(stored.banned, c.banned) << c.what;
        EXPECT_FALSE(stored.duplicate) << c.what;
    }
    // Four of the five tries are stored, but the one at 800 x 600 stands in another table.
    EXPECT_EQ(store_->table(640, 480, 10).size(), 3u);
}

TEST_F(ModerationTest, ANetworksBanRunsOutAndTheLaterOfTwoHolds)
{
    // The first two addresses share a /24, so their bans meet on one prefix; the third is banned
    // by its /64.
    const std::int64_t a = stored_id(score("a", 1, "198.51.100.23"));
    const std::int64_t b = stored_id(score("b", 2, "198.51.100.200"));
    const std::int64_t c = stored_id(score("c", 3, "2001:db8:5:6:7:8:9:a"));
    EXPECT_EQ(store_->remove(Removal{a, "spam", false, 50000}, 1000)->ban_prefix, "198.51.100.0/24");
    store_->remove(Removal{b, "spam again", false, 20000}, 2000);
    store_->remove(Removal{c, "spam", true, 30000}, 3000);
    // Of the ends 50000 and 20000 the later one holds, although the shorter ban was given last.
    // The time is an argument, so the test needs no waiting.
    EXPECT_EQ(store_->banned_until("198.51.100.0/24", 3000), 50000) << "a shorter second ban does not shorten the first";
    EXPECT_EQ(store_->banned_until("198.51.100.0/24", 49999), 50000);
    // The end itself is no longer banned: 49999 is the last banned millisecond.
    EXPECT_EQ(store_->banned_until("198.51.100.0/24", 50000), std::nullopt) << "the ban runs out";
    EXPECT_EQ(store_->banned_until("2001:db8:5:6::/64", 29999), 30000);
    EXPECT_EQ(store_->banned_until("198.51.101.0/24", 3000), std::nullopt);
    const std::vector<RemovedRow> removed = store_->removed();
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0].row.name, "c") << "the latest first";
    EXPECT_EQ(removed[0].ban_until_ms, 30000);
    EXPECT_EQ(removed[2].ban_prefix, "198.51.100.0/24");
}

TEST_F(ModerationTest, ARemovalBesideAStoringServerLeavesEveryRowListedOrRemoved)
{
    // A second store on the same database stands for the server, while store_ plays the operator's
    // process.
    std::unique_ptr<ScoreStore> server = open_store(where_, 4);
    std::atomic<bool> storing{true};  // the storing thread owns ids until it ends
    // A plain vector will do because the main thread does not read it before the join; only the
    // flag is shared while both threads run.
    std::vector<std::int64_t> ids;
    std::thread submissions([&] {
        for (int i = 0; i < 60; i++) ids.push_back(server->store(score("row " + std::to_string(i), i), i).row.id);
        storing = false;
    });
    // Every third row goes as soon as it is listed, while the rows after it are being stored.
    std::set<std::int64_t> removed;
    const auto remove_listed = [&] {
        for (const ScoreRow& r : store_->table(640, 480, 1000))
            if (r.id % 3 == 0 && store_->remove(Removal{r.id, "beside the server", false, 0}, 10)) removed.insert(r.id);
    };
    while (storing) remove_listed();
    submissions.join();
    // Rows stored after the loop's last look are still untouched, so one more pass follows the
    // join. It also makes sure that rows are removed when the storing ends before the loop begins.
    remove_listed();
    std::set<std::int64_t> listed;
    for (const ScoreRow& r : server->table(640, 480, 1000)) listed.insert(r.id);
    ASSERT_FALSE(removed.empty());
    for (const std::int64_t id : ids) {
        // Each count is 0 or 1, so the sum must be 1: 0 means the row vanished, 2 that it is
        // listed although it was removed.
        EXPECT_NE(listed.count(id) + removed.count(id), 0u) << "row " << id << " was lost";
        EXPECT_NE(listed.count(id) + removed.count(id), 2u) << "row " << id << " is listed and removed";
        EXPECT_EQ(server->recording(id).has_value(), listed.count(id) == 1) << "the recording of row " << id;
    }
    EXPECT_EQ(store_->removed().size(), removed.size());
}

TEST_F(ModerationTest, ADatabaseOfAnEarlierVersionGetsItsModerationTables)
{
    // The folder is empty when the tests run on a PostgreSQL server; there is no file to build by
    // hand then.
    if (folder_.empty()) GTEST_SKIP() << "made by hand as a SQLite file";
    // The store is closed before its file is deleted, so that the old tables are made in a new
    // file that no open connection still uses.
    store_.reset();
    std::filesystem::remove(where_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(where_.c_str(), &db), SQLITE_OK);
    // The tables as the server made them before operators could remove anything, with one score.
    const char* earlier =
        "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, score INTEGER NOT NULL, "
        "ticks INTEGER NOT NULL, width INTEGER NOT NULL, height INTEGER NOT NULL, submitted_ms INTEGER NOT NULL, "
        "address TEXT NOT NULL, hash TEXT NOT NULL UNIQUE);"
        "CREATE TABLE recordings (score_id INTEGER PRIMARY KEY REFERENCES scores (id), bytes BLOB NOT NULL);"
        "CREATE TABLE submissions (address TEXT NOT NULL, at_ms INTEGER NOT NULL);"
        "INSERT INTO scores VALUES (1, 'Old', 77, 1077, 640, 480, 5, '192.0.2.1', 'old-hash');"
        "INSERT INTO recordings VALUES (1, x'5658');";
    ASSERT_EQ(sqlite3_exec(db, earlier, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    // Opening has to bring the old tables up to date: this scores table has no columns for the end
    // hash or the daily date, and there is no table for removals.
    store_ = open_store(where_, 2);
    ASSERT_EQ(store_->table(640, 480, 10).size(), 1u);
    // Asks for a ban of the game too, so a row stored without an end hash must also pass through
    // that step without failing.
    const std::optional<RemovedRow> gone = store_->remove(Removal{1, "from before the upgrade", true, 0}, 10);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->row.name, "Old");
    EXPECT_EQ(store_->recording(1), std::nullopt);
    EXPECT_EQ(store_->removed().size(), 1u);
}

TEST(Moderation, TakesAReasonOfOnePrintableLine)
{
    // The length limit is tried from both sides: 500 characters are taken, 501 are not. Letters
    // beyond ASCII are allowed, while a line break, a tab or an escape character is refused.
    const std::pair<std::string, bool> cases[] = {
        {"played by a program", true},   {"Zoë's name is a slur", true}, {std::string(500, 'x'), true},
        {"", false},                     {std::string(501, 'x'), false}, {"two\nlines", false},
        {"a\ttab", false},               {"escape \x1b[31m", false},
    };
    // check_reason returns what is wrong with the reason, so an empty answer means that it is
    // accepted.
    for (const auto& [reason, ok] : cases) EXPECT_EQ(check_reason(reason).empty(), ok) << reason;
}

}  // namespace
}  // namespace vexmoor::scores
