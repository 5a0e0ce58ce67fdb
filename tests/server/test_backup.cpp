// test_backup.cpp -- the SQLite hall of fame's backup and restore: a copy taken while a server stores holds
// every score acknowledged before it began, with its recording, and restores to a database the server
// opens; what may not be overwritten is not, a damaged or foreign file is not restored, and the database
// and its copies are readable by their owner only. Built on GoogleTest.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "server/backup.h"
#include "server/score_store.h"

namespace vexmoor::scores {
namespace {

// Each test works in a temporary folder of its own, so databases, SQLite's side files and copies
// all go with it in TearDown.
class BackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/vexmoor-backup-test.XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Everything in a row follows from i, so a test that reads back a score can rebuild the
    // recording it must have. For i = 27 the letter is 'b' (27 % 26 = 1), and the recording is
    // "VXRP-", 2000 b's and "27".
    static NewScore score(int i)
    {
        return NewScore{"row " + std::to_string(i), i, 1000 + i, 640, 480, "192.0.2.1", "hash " + std::to_string(i),
                        "VXRP-" + std::string(2000, char('a' + i % 26)) + std::to_string(i), std::uint64_t(i)};
    }

    static std::string contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Gives the permission bits alone, without the file type; a file that cannot be examined gives
    // 0, which fails a comparison with 0600.
    static unsigned mode(const std::string& file)
    {
        struct stat st{};
        return stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    std::string folder_;
};

TEST_F(BackupTest, ACopyTakenWhileAServerStoresHoldsEveryAcknowledgedRow)
{
    const std::string live = path("scores.sqlite"), copy = path("backup.sqlite"), restored = path("restored.sqlite");
    std::unique_ptr<ScoreStore> server = open_store(live, 4);
    std::mutex lock;
    std::set<std::int64_t> acknowledged;
    std::atomic<bool> storing{true};
    std::thread submissions([&] {
        for (int i = 0; i < 400; i++) {
            // The id enters the set only once store has returned, so the set never runs ahead of
            // what was acknowledged.
            const std::int64_t id = server->store(score(i), i).row.id;
            std::lock_guard hold(lock);
            acknowledged.insert(id);
        }
        storing = false;
    });
    // Waits for 100 of the 400 rows, so the copy starts with rows to keep and others still to
    // come. Testing storing as well ends the wait if the thread finishes first.
    while (storing && [&] { std::lock_guard hold(lock); return acknowledged.size() < 100; }())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken before the backup starts: these rows must be in the copy, while rows stored during it
    // may or may not be, hence the "at least" on the count below.
    std::set<std::int64_t> before;
    {
        std::lock_guard hold(lock);
        before = acknowledged;
    }
    const CopyResult backup = backup_sqlite(live, copy);
    // Read before the join, since the thread clears the flag when it ends; true here means rows
    // were still being stored when the backup returned.
    const bool overlapped = storing;
    // Joined before the first ASSERT, because a failed one returns from the test and destroying a
    // thread still joinable ends the process. After it, acknowledged can be read without the lock.
    submissions.join();
    ASSERT_TRUE(backup.ok) << backup.error;
    EXPECT_TRUE(overlapped) << "the copy was to be taken while rows were being stored";
    EXPECT_GE(backup.scores, std::int64_t(before.size()));
    EXPECT_EQ(mode(copy), 0600u);
    EXPECT_FALSE(std::filesystem::exists(copy + "-wal")) << "the copy is one file";

    const CopyResult restore = restore_sqlite(copy, restored);
    ASSERT_TRUE(restore.ok) << restore.error;
    EXPECT_EQ(restore.scores, backup.scores);
    EXPECT_EQ(mode(restored), 0600u);
    std::unique_ptr<ScoreStore> again = open_store(restored, 2);
    std::set<std::int64_t> listed;
    for (const ScoreRow& r : again->table(640, 480, 1000)) {
        listed.insert(r.id);
        EXPECT_TRUE(acknowledged.count(r.id)) << "row " << r.id << " was never stored";
        EXPECT_EQ(again->recording(r.id), score(int(r.score)).replay) << "the recording of row " << r.id;
    }
    // Ids in a set count once, so equal numbers mean that no row was listed twice or left out.
    EXPECT_EQ(std::int64_t(listed.size()), backup.scores);
    for (const std::int64_t id : before) EXPECT_TRUE(listed.count(id)) << "acknowledged row " << id << " is missing";
}

TEST_F(BackupTest, RestoringReplacesWhatTheDatabaseHeld)
{
    const std::string live = path("scores.sqlite"), copy = path("backup.sqlite");
    std::unique_ptr<ScoreStore> store = open_store(live, 2);
    store->store(score(1), 1);
    ASSERT_TRUE(backup_sqlite(live, copy).ok);
    store->store(score(2), 2);
    store->remove(Removal{1, "after the backup", false, 0}, 3);
    // The store is closed before its file is replaced and opened anew afterwards.
    store.reset();
    const CopyResult restore = restore_sqlite(copy, live);
    ASSERT_TRUE(restore.ok) << restore.error;
    store = open_store(live, 2);
    const std::vector<ScoreRow> rows = store->table(640, 480, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "row 1");
    // The removal made after the backup is undone too, not just the second row.
    EXPECT_TRUE(store->removed().empty());
}

TEST_F(BackupTest, OverwritesNothingAndRestoresOnlyAHallOfFame)
{
    const std::string live = path("scores.sqlite"), taken = path("taken.txt");
    // The temporary store is destroyed at the end of this statement, so the database is closed
    // before it is copied.
    open_store(live, 1)->store(score(1), 1);
    std::ofstream(taken) << "someone else's file";
    std::ofstream(path("notes.txt")) << "not a database at all, but long enough to be looked at as one";
    sqlite3* other = nullptr;
    // A valid SQLite database with a table of another kind, so being readable by SQLite is not
    // enough to be restored.
    ASSERT_EQ(sqlite3_open(path("other.sqlite").c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE cats (name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const CopyResult onto = backup_sqlite(live, taken);
    EXPECT_FALSE(onto.ok);
    EXPECT_NE(onto.error.find("exists already"), std::string::npos) << onto.error;
    EXPECT_EQ(contents(taken), "someone else's file");
    const CopyResult missing = backup_sqlite(path("nothing.sqlite"), path("copy.sqlite"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(std::filesystem::exists(path("copy.sqlite")));
    // SQLite by default creates a database that it is asked to open and does not find, so a
    // mistyped source could leave an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(path("nothing.sqlite")));

    for (const char* foreign : {"notes.txt", "other.sqlite", "absent.sqlite"}) {
        const CopyResult restore = restore_sqlite(path(foreign), live);
        EXPECT_FALSE(restore.ok) << foreign;
        EXPECT_FALSE(restore.error.empty()) << foreign;
    }
    const std::vector<ScoreRow> rows = open_store(live, 1)->table(640, 480, 10);
    ASSERT_EQ(rows.size(), 1u) << "a refused restore leaves the database as it was";
    EXPECT_EQ(rows[0].name, "row 1");
}

TEST_F(BackupTest, TheDatabaseAndItsLogAreReadableByTheirOwnerOnly)
{
    // Under this mask a file created with 0666 would come out as 0644, so 0600 cannot be the
    // mask's doing.
    const mode_t was = umask(022);
    const std::string live = path("scores.sqlite");
    {
        std::unique_ptr<ScoreStore> store = open_store(live, 2);
        store->store(score(1), 1);
        // Checked while the store is open, as SQLite normally deletes the -wal and -shm files when
        // the last connection closes.
        for (const std::string& file : {live, live + "-wal", live + "-shm"}) EXPECT_EQ(mode(file), 0600u) << file;
    }
    // The mask belongs to the whole process, so it is put back for the tests that follow.
    umask(was);
}

}  // namespace
}  // namespace vexmoor::scores
