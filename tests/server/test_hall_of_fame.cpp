// test_hall_of_fame.cpp -- a submission's way from the name to the stored row, with a stand-in verifier:
// each refusal gets its status and reason and stores nothing; the verifier is asked only when the cheap
// checks passed; the same file is taken once; a network (/24, /64) and everyone together are held to
// their submissions a minute; with every verifier busy and the queue full the answer is 503.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "server/hall_of_fame.h"

namespace vexmoor::scores {
namespace {

using namespace std::chrono_literals;

std::string golden(const char* name)
{
    std::ifstream in(std::string(VEXMOOR_TEST_GOLDEN) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string with_byte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

class HallOfFameTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexmoor-hall-test.XXXXXX";
        folder_ = mkdtemp(pattern);
        store_ = open_store(folder_ + "/scores.sqlite", 4);
        config_.submissions_per_minute = 100;
        run_ = golden("640x480.vxr");
        ASSERT_TRUE(read_recording_facts(run_, &facts_).empty());
    }
    void TearDown() override
    {
        hall_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The hall with a verifier that gives verdict (a match of the header's score and ticks by default).
    HallOfFame& hall(std::optional<Verdict> verdict = std::nullopt)
    {
        Verdict v = verdict.value_or(Verdict{Verdict::Kind::MATCHES, facts_.score, facts_.ticks, 0, ""});
        hall_ = std::make_unique<HallOfFame>(*store_, config_, [this, v](const VerifierSettings&, std::string_view) {
            verified_++;
            return v;
        });
        return *hall_;
    }

    std::string folder_;
    std::unique_ptr<ScoreStore> store_;
    ServerConfig config_;
    std::unique_ptr<HallOfFame> hall_;
    int verified_ = 0;
    std::string run_;
    RecordingFacts facts_;
};

TEST_F(HallOfFameTest, StoresAVerifiedGame)
{
    const Outcome o = hall().submit({"Ann", run_, "127.0.0.1"});
    ASSERT_EQ(o.status, 201) << o.error;
    EXPECT_EQ(o.rank, 1);
    EXPECT_EQ(o.row.name, "Ann");
    EXPECT_EQ(o.row.score, facts_.score);
    EXPECT_EQ(o.row.ticks, facts_.ticks);
    EXPECT_EQ(o.row.width, 640);
    EXPECT_EQ(o.row.height, 480);
    EXPECT_EQ(verified_, 1);
    EXPECT_EQ(store_->recording(o.row.id), run_);
}

struct RefusalCase {
    const char* what;
    std::string name;
    std::function<std::string(const std::string&)> file;  // from the golden run
    std::optional<Verdict> verdict;
    int status;
    const char* reason;
    bool verified;  // whether the verifier was asked
};

TEST_F(HallOfFameTest, RefusesWithStatusAndReasonAndStoresNothing)
{
    using K = Verdict::Kind;
    const auto same = [](const std::string& run) { return run; };
    const RefusalCase cases[] = {
        {"a bad name", "Ann\n", same, std::nullopt, 400, "does not print", false},
        {"no recording", "Ann", [](const std::string&) { return std::string(); }, std::nullopt, 400, "no recording", false},
        {"not a recording", "Ann", [](const std::string&) { return std::string("GIF89a"); }, std::nullopt, 422,
         "the file is not a recording of this game", false},
        {"a newer format", "Ann", [](const std::string& r) { return with_byte(r, 4, 9); }, std::nullopt, 422,
         "the file was written by a newer version of the game", false},
        {"cut short", "Ann", [](const std::string& r) { return r.substr(0, 30); }, std::nullopt, 422,
         "the file is cut short", false},
        {"-cheat", "Ann", [](const std::string& r) { return with_byte(r, 10, 1); }, std::nullopt, 422, "-cheat", false},
        {"-turbo", "Ann", [](const std::string& r) { return with_byte(r, 10, 2); }, std::nullopt, 422, "-turbo", false},
        {"abandoned", "Ann", [](const std::string& r) { return with_byte(r, 11, 1); }, std::nullopt, 422,
         "abandoned with Escape: only finished games count", false},
        {"a difference", "Ann", same, Verdict{K::DIFFERS, 0, 0, 64, ""}, 422, "differs from the recording at tick 64",
         true},
        {"damaged", "Ann", same, Verdict{K::REFUSED, 0, 0, 0, "is damaged (its checksum does not match)"}, 422,
         "the file is damaged (its checksum does not match)", true},
        {"a crash", "Ann", same, Verdict{K::FAILED, 0, 0, 0, "it crashed the verifier (SIGSEGV)"}, 422,
         "crashed the verifier (SIGSEGV)", true},
        {"another score", "Ann", same, Verdict{K::MATCHES, 99999, 833, 0, ""}, 422, "does not end as the file's header says",
         true},
    };
    for (const RefusalCase& c : cases) {
        verified_ = 0;
        const Outcome o = hall(c.verdict).submit({c.name, c.file(run_), "127.0.0.1"});
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_NE(o.error.find(c.reason), std::string::npos) << c.what << ": \"" << o.error << "\"";
        EXPECT_EQ(verified_ == 1, c.verified) << c.what;
        EXPECT_TRUE(store_->sizes().empty()) << c.what << ": something was stored";
    }
}

TEST_F(HallOfFameTest, TakesAFileOnce)
{
    ASSERT_EQ(hall().submit({"Ann", run_, "127.0.0.1"}).status, 201);
    const Outcome again = hall_->submit({"Bob", run_, "127.0.0.2"});
    EXPECT_EQ(again.status, 409);
    EXPECT_NE(again.error.find("submitted before"), std::string::npos) << again.error;
    EXPECT_EQ(verified_, 1) << "a known file is refused before it is played again";
    EXPECT_EQ(store_->table(640, 480, 10).size(), 1u);
}

TEST_F(HallOfFameTest, HoldsANetworkToItsSubmissionsAMinute)
{
    config_.submissions_per_minute = 2;
    HallOfFame& h = hall();
    EXPECT_EQ(h.submit({"Ann", "GIF89a", "127.0.0.1"}).status, 422);
    EXPECT_EQ(h.submit({"Ann", "GIF89a", "127.0.0.200"}).status, 422) << "the same /24";
    const Outcome third = h.submit({"Ann", run_, "127.0.0.2"});
    EXPECT_EQ(third.status, 429);
    EXPECT_NE(third.error.find("at most 2 a minute"), std::string::npos) << third.error;
    EXPECT_EQ(h.submit({"Ann", run_, "::ffff:127.0.0.3"}).status, 429) << "IPv4-mapped IPv6 is the same /24";
    EXPECT_EQ(verified_, 0);
    EXPECT_EQ(h.submit({"Ann", run_, "127.0.1.1"}).status, 201) << "another /24";

    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:2::1"}).status, 422);
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:2:ffff::9"}).status, 422) << "the same /64";
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:2:abcd::7"}).status, 429);
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:3::1"}).status, 422) << "another /64";
}

TEST_F(HallOfFameTest, HoldsEveryoneToTheOverallLimitAMinute)
{
    config_.submissions_overall = 3;
    HallOfFame& h = hall();
    for (const char* address : {"192.0.2.1", "198.51.100.1", "203.0.113.1"})
        EXPECT_EQ(h.submit({"Ann", "GIF89a", address}).status, 422) << address;
    const Outcome fourth = h.submit({"Ann", run_, "10.9.8.7"});
    EXPECT_EQ(fourth.status, 429);
    EXPECT_NE(fourth.error.find("at most 3 a minute"), std::string::npos) << fourth.error;
    EXPECT_EQ(verified_, 0);
}

TEST_F(HallOfFameTest, TurnsAwayWhenEveryVerifierIsBusyAndTheQueueFull)
{
    config_.verifier.at_once = 1;
    config_.verifier.queue = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    hall_ = std::make_unique<HallOfFame>(*store_, config_, [&](const VerifierSettings&, std::string_view) {
        started.set_value();
        released.wait();
        return Verdict{Verdict::Kind::MATCHES, facts_.score, facts_.ticks, 0, ""};
    });
    auto first = std::async(std::launch::async, [&] { return hall_->submit({"Ann", run_, "127.0.0.1"}); });
    ASSERT_EQ(started.get_future().wait_for(30s), std::future_status::ready);
    const Outcome busy = hall_->submit({"Bob", golden("800x600.vxr"), "127.0.0.2"});
    EXPECT_EQ(busy.status, 503);
    EXPECT_NE(busy.error.find("busy"), std::string::npos) << busy.error;
    release.set_value();
    EXPECT_EQ(first.get().status, 201);
}

}  // namespace
}  // namespace vexmoor::scores
