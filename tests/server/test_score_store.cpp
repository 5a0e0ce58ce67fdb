// test_score_store.cpp -- the hall of fame's database, run once on a SQLite file and once more on the
// PostgreSQL server named by VEXMOOR_TEST_DATABASE (tests/server/with_postgres.sh starts one): the
// table's order and ranks, duplicates refused by the hash, recordings kept byte for byte, names kept as
// typed, the submissions of an address counted over a minute, and two stores on one database (as two
// server processes) that still store a file once and keep one count per address.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "server/score_store.h"

namespace vexmoor::scores {
namespace {

class ScoreStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* database = std::getenv("VEXMOOR_TEST_DATABASE");
        if (database && *database) {
            where_ = database;
            pqxx::connection c(where_);
            pqxx::work t(c);
            t.exec("DROP TABLE IF EXISTS recordings, scores, submissions, removed, banned_games, banned_prefixes");
            t.commit();
        } else {
            char pattern[] = "/tmp/vexmoor-store-test.XXXXXX";
            folder_ = mkdtemp(pattern);
            where_ = folder_ + "/scores.sqlite";
        }
        store_ = open_store(where_, 8);
    }
    void TearDown() override
    {
        store_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    static NewScore score(const std::string& name, std::int64_t points, int width = 640, int height = 480)
    {
        return NewScore{name, points, 1000 + points, width, height, "127.0.0.1", "hash-of-" + name, "VXRP-" + name};
    }

    std::string folder_, where_;
    std::unique_ptr<ScoreStore> store_;
};

TEST_F(ScoreStoreTest, TableIsBestFirstTiesByEarlierSubmission)
{
    const std::pair<const char*, int> entered[] = {{"five", 5}, {"nine", 9}, {"five again", 5}, {"minus", -3},
                                                   {"nine again", 9}};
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
    EXPECT_EQ(sizes[0].width, 640) << "the most played size comes first";
    EXPECT_EQ(sizes[1].width, 800);
}

TEST_F(ScoreStoreTest, SameRecordingIsStoredOnce)
{
    EXPECT_FALSE(store_->has_recording("hash-of-Ann"));
    EXPECT_FALSE(store_->store(score("Ann", 10), 1).duplicate);
    EXPECT_TRUE(store_->has_recording("hash-of-Ann"));
    NewScore again = score("Bob", 20);
    again.hash = "hash-of-Ann";
    EXPECT_TRUE(store_->store(again, 2).duplicate);
    ASSERT_EQ(store_->table(640, 480, 10).size(), 1u);
    EXPECT_EQ(store_->table(640, 480, 10)[0].name, "Ann");
}

TEST_F(ScoreStoreTest, KeepsRecordingsByteForByteAndNamesAsTyped)
{
    std::string bytes;
    for (int i = 0; i < 4096; i++) bytes += static_cast<char>(i * 7 % 256);
    const std::string names[] = {"O'Brien", "'); DROP TABLE scores;--", "<script>alert(1)</script>", "Zoë \"Z\" \\",
                                 "\xF0\x9F\x9A\x80"};
    std::vector<std::int64_t> ids;
    for (const std::string& name : names) {
        NewScore s = score(name, 1);
        s.replay = bytes + name;
        ids.push_back(store_->store(s, 1).row.id);
    }
    for (std::size_t i = 0; i < ids.size(); i++) EXPECT_EQ(store_->recording(ids[i]), bytes + names[i]);
    EXPECT_EQ(store_->recording(ids.back() + 1000), std::nullopt);
    std::vector<std::string> stored;
    for (const ScoreRow& r : store_->table(640, 480, 10)) stored.push_back(r.name);
    EXPECT_EQ(stored, std::vector<std::string>(std::begin(names), std::end(names)));
}

TEST_F(ScoreStoreTest, CountsAnAddresssSubmissionsOverAMinute)
{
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
    ScoreStore* stores[] = {store_.get(), other.get()};
    std::atomic<int> stored{0}, allowed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; i++)
        threads.emplace_back([&, i] {
            ScoreStore& s = *stores[i % 2];
            if (s.note_submission("10.0.0.9", 5000 + i, 5)) ++allowed;
            NewScore same = score("Ann", 10);
            same.name = "Ann " + std::to_string(i);
            if (!s.store(same, 5000 + i).duplicate) ++stored;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(stored.load(), 1);
    EXPECT_EQ(allowed.load(), 5);
    EXPECT_EQ(other->table(640, 480, 100).size(), 1u);
}

}  // namespace
}  // namespace vexmoor::scores
