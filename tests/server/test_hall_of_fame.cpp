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

#include "replay/replay_format.h"
#include "server/hall_of_fame.h"

namespace vexmoor::scores {
namespace {

using namespace std::chrono_literals;

// Reads in binary, so that no byte of the recording is changed on the way. A file that does not
// open gives an empty string and no error here.
std::string golden(const char* name)
{
    std::ifstream in(std::string(VEXMOOR_TEST_GOLDEN) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file with one byte set and its checksum made right again, as a file the game's reader takes.
std::string with_byte(std::string bytes, std::size_t at, std::uint8_t value)
{
    // The position must lie before the last four bytes, as those are overwritten by the checksum
    // below.
    bytes[at] = static_cast<char>(value);
    // The checksum covers everything but its own four bytes at the end, so the file must be at
    // least four bytes long: a shorter one would make the size wrap around.
    const std::uint32_t crc = recording_checksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
    // The lowest byte goes first: a checksum of 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; i++) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

// Each test gets a folder and a store of its own, so no row or ban is carried from one to the
// next. A test changes config_ first and then calls hall(), which builds the hall from it.
class HallOfFameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so the pattern must be an array that
        // can be written to, not a pointer to a literal.
        char pattern[] = "/tmp/vexmoor-hall-test.XXXXXX";
        folder_ = mkdtemp(pattern);
        store_ = open_store(folder_ + "/scores.sqlite", 4);
        // Both limits are far above what the other tests send, so only the tests that lower them
        // meet a 429.
        config_.submissions_per_minute = 100;
        config_.submissions_overall = 1000;
        run_ = golden("format3/640x480.vxr");
        // The expected score and ticks are read from the golden file itself, so the tests need no
        // copy of them. An empty text means that the file was taken.
        ASSERT_EQ(read_facts(run_, &facts_), "");
    }
    void TearDown() override
    {
        // The hall was built on a reference to the store, so it goes first; the store is closed
        // before its folder is deleted.
        hall_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The hall with a verifier that gives verdict (a match of the header's score and ticks by default).
    HallOfFame& hall(std::optional<Verdict> verdict = std::nullopt)
    {
        // The header's own score and ticks are what a true replay would end with, so the default
        // verdict lets a submission through to the store.
        Verdict v = verdict.value_or(Verdict{Verdict::Kind::MATCHES, facts_.score, facts_.ticks, 0, ""});
        // The verdict is captured by value because the hall calls the verifier long after this
        // method has returned. Each call of hall() replaces the previous hall, so a reference from
        // an earlier call must not be used any more, while the store and verified_ carry on.
        hall_ = std::make_unique<HallOfFame>(*store_, config_, [this, v](const VerifierSettings& s, std::string_view) {
            verified_++;
            given_ = s;
            return v;
        });
        return *hall_;
    }

    std::string folder_;
    std::unique_ptr<ScoreStore> store_;
    ServerConfig config_;
    std::unique_ptr<HallOfFame> hall_;
    // Counts the verifier's runs over every hall a test builds with hall(); a new hall does not
    // set it back to 0.
    int verified_ = 0;
    VerifierSettings given_;  // the limits the verifier was last given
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
    // The store must give back the submitted bytes unchanged, not a recording encoded anew.
    EXPECT_EQ(store_->recording(o.row.id), run_);
}

// The renderer hears of every stored row, with its rank and its recording's hash, once it is committed,
// and of no refused or duplicate submission.
TEST_F(HallOfFameTest, HandsEveryStoredRowOnOnceCommitted)
{
    std::vector<std::pair<ScoreRow, std::int64_t>> heard;
    HallOfFame& h = hall();
    h.on_stored([&](const ScoreRow& row, std::int64_t rank) {
        // Reading the recording back from inside the callback shows the order: were the row handed
        // on before it was stored, there would be nothing to read yet.
        EXPECT_EQ(store_->recording(row.id), run_) << "handed on before its commit";
        heard.emplace_back(row, rank);
    });
    const Outcome o = h.submit({"Ann", run_, "127.0.0.1"});
    ASSERT_EQ(o.status, 201) << o.error;
    EXPECT_EQ(h.submit({"Bob", run_, "127.0.0.1"}).status, 409);
    EXPECT_EQ(h.submit({"", run_, "127.0.0.1"}).status, 400);
    // The list is read without waiting, so the test relies on the callback having run by the time
    // submit returns. Of the three submissions only the first may be in it.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first.id, o.row.id);
    EXPECT_EQ(heard[0].first.hash, file_hash(run_));
    EXPECT_EQ(heard[0].second, 1);
}

struct RefusalCase {
    const char* what;
    std::string name;
    // Makes the submitted file out of the golden run, so that a case changes just the bytes it is
    // about and the rest stays a proper recording.
    std::function<std::string(const std::string&)> file;  // from the golden run
    // Without a value the verifier reports a match, so a refusal in such a case has to come from
    // the hall's own checks.
    std::optional<Verdict> verdict;
    int status;
    // A part of the error is enough; it is searched for, not compared whole.
    const char* reason;
    bool verified;  // whether the verifier was asked
};

TEST_F(HallOfFameTest, RefusesWithStatusAndReasonAndStoresNothing)
{
    using K = Verdict::Kind;
    const auto same = [](const std::string& run) { return run; };
    // The edits rest on the header's layout: the format number at offset 4, the width at 6 and 7
    // with its low byte first (E8 03 is 0x03E8 = 1000), the switches at 10 and the mark of an
    // abandoned game at 11. with_byte mends the checksum, so these files fail for the edited
    // field; the case with byte 40 flipped leaves it wrong on purpose.
    const RefusalCase cases[] = {
        {"a bad name", "Ann\n", same, std::nullopt, 400, "does not print", false},
        {"no recording", "Ann", [](const std::string&) { return std::string(); }, std::nullopt, 400, "no recording", false},
        {"not a recording", "Ann", [](const std::string&) { return std::string("GIF89a"); }, std::nullopt, 422,
         "the file is not a replay of this game", false},
        {"a newer format", "Ann", [](const std::string& r) { return with_byte(r, 4, 9); }, std::nullopt, 422,
         "the file was written by a newer version of the game", false},
        {"cut short", "Ann", [](const std::string& r) { return r.substr(0, 30); }, std::nullopt, 422,
         "the file is cut short", false},
        {"-cheat", "Ann", [](const std::string& r) { return with_byte(r, 10, 1); }, std::nullopt, 422, "-cheat", false},
        {"format 1", "Ann", [](const std::string&) { return golden("640x480.vxr"); }, std::nullopt, 422,
         "the file was recorded by an older version of the game (replay format 1)", false},
        {"format 2", "Ann", [](const std::string&) { return golden("format2/640x480-bulk.vxr"); }, std::nullopt, 422,
         "the file was recorded by an older version of the game (replay format 2), whose recordings cannot show", false},
        {"a size not ranked", "Ann", [](const std::string& r) { return with_byte(with_byte(r, 6, 0xE8), 7, 0x03); },
         std::nullopt, 422, "played at 1000 x 480, a size this hall of fame does not rank (it ranks 320 x 200, 320 x 240",
         false},
        {"a checksum that does not match", "Ann", [](const std::string& r) { std::string d = r; d[40] ^= 1; return d; },
         std::nullopt, 422, "the file is damaged (its checksum does not match)", false},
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
        // The counter belongs to the fixture and outlives the hall of each case, so it is set back
        // before the next one.
        verified_ = 0;
        const Outcome o = hall(c.verdict).submit({c.name, c.file(run_), "127.0.0.1"});
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_NE(o.error.find(c.reason), std::string::npos) << c.what << ": \"" << o.error << "\"";
        // A case that expects the verifier wants exactly one run: a second run would fail here as
        // well as none.
        EXPECT_EQ(verified_ == 1, c.verified) << c.what;
        // All cases share one store and every size counts, so a row stored by any refusal shows up
        // at once.
        EXPECT_TRUE(store_->sizes().empty()) << c.what << ": something was stored";
    }
}

TEST_F(HallOfFameTest, TakesAGameOnceWhateverItsFile)
{
    // This hall is kept for both later submissions through hall_, so all three pass through the
    // same one.
    ASSERT_EQ(hall().submit({"Ann", run_, "127.0.0.1"}).status, 201);
    // The same file, and another file that claims the same world (the generator's first state changed).
    for (const std::string& file : {run_, with_byte(run_, 12, static_cast<std::uint8_t>(run_[12] ^ 0x40))}) {
        // The second file differs from the golden run in byte 12 and its checksum, so its hash is
        // a new one and the refusal cannot rest on the file's hash alone. The name and the network
        // differ too, and neither makes it a new game.
        const Outcome again = hall_->submit({"Bob", file, "127.0.1.2"});
        EXPECT_EQ(again.status, 409);
        EXPECT_NE(again.error.find("this game was submitted before: the same game is ranked once, whatever file carries it"),
                  std::string::npos)
            << again.error;
    }
    EXPECT_EQ(verified_, 1) << "a known game is refused before it is played again";
    EXPECT_EQ(store_->table(640, 480, 10).size(), 1u);
}

// The golden run as a -turbo game: accelerate held on every tick, the switch set (the stand-in verifier
// takes it as it is: only the steps before the verifier are under test).
std::string as_turbo(const std::string& run)
{
    Recording recording;
    std::string why;
    EXPECT_TRUE(decode_recording(reinterpret_cast<const std::uint8_t*>(run.data()), run.size(), &recording, &why)) << why;
    std::vector<std::uint8_t> runs;
    std::size_t pos = 0;
    int controls = 0, last = -1;
    std::uint32_t length = 0, pending = 0;
    // Each round reads one run, a set of controls and the ticks it was held, and moves pos behind
    // it; the loop ends when no run can be read.
    while (read_run(recording.records.data(), recording.records.size(), &pos, &controls, &length)) {
        controls |= CONTROL_ACCELERATE;
        // With accelerate added, neighbouring runs may become equal and are joined: 3 ticks of
        // nothing followed by 5 ticks of accelerate give one run of 8. A run is written only when
        // the controls change, and pending is 0 in the first round, so the -1 in last is never
        // written.
        if (controls != last && pending) {
            append_run(&runs, last, pending);
            pending = 0;
        }
        last = controls;
        pending += length;
    }
    // The loop writes a run when the next one differs, so the last run is still waiting here;
    // without this line the game would lose its end.
    if (pending) append_run(&runs, last, pending);
    recording.records = runs;
    recording.header.switches |= SWITCH_TURBO;
    std::vector<std::uint8_t> bytes;
    encode_recording(recording, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(HallOfFameTest, RanksATurboGameLikeAnyOther)
{
    const std::string turbo = as_turbo(run_);
    RecordingFacts facts;
    ASSERT_EQ(read_facts(turbo, &facts), "");
    // Makes sure that the switch survived the encoding, as otherwise the test would submit an
    // ordinary game and prove nothing about turbo.
    ASSERT_TRUE(facts.turbo);
    const Outcome o = hall().submit({"Ann", turbo, "127.0.0.1"});
    EXPECT_EQ(o.status, 201) << o.error;
    EXPECT_EQ(verified_, 1);
}

TEST_F(HallOfFameTest, RefusesAGameLongerThanTheLongest)
{
    // With 0 minutes allowed any game that has ticks is too long, so the short golden run will do
    // and no long recording is needed.
    config_.longest_minutes = 0;  // the golden run is 6.79 s long
    const Outcome o = hall().submit({"Ann", run_, "127.0.0.1"});
    EXPECT_EQ(o.status, 422);
    EXPECT_NE(o.error.find("the game is longer than the longest this hall of fame ranks (0 minutes of play)"),
              std::string::npos)
        << o.error;
    EXPECT_EQ(verified_, 0);
}

TEST_F(HallOfFameTest, GivesTheVerifierTheTimeTheFilesTicksNeed)
{
    config_.verifier.cpu_base_seconds = 10;
    config_.verifier.wall_seconds = 60;
    const struct {
        int tick_microseconds;
        // The processor time is the base of 10 s plus the ticks' time rounded up: 679 * 10000 us =
        // 6.79 s, so 10 + 7 = 17. The wall time is the base of 60 s plus twice that: 60 + 2 * 17 =
        // 94. In the last row 67.9 s become 68, which gives 78 and 60 + 156 = 216.
        int cpu, wall;
    } cases[] = {
        {50, 11, 82},      // 679 ticks: a part of a second, rounded up
        {10000, 17, 94},   // 6.79 s of processor time for the ticks
        {100000, 78, 216},
    };
    for (const auto& c : cases) {
        config_.verifier.tick_microseconds = c.tick_microseconds;
        // Each case submits the same game, which a store takes only once, so each gets a new store
        // file named after its tick time.
        store_ = open_store(folder_ + "/scores-" + std::to_string(c.tick_microseconds) + ".sqlite", 4);
        ASSERT_EQ(hall().submit({"Ann", run_, "127.0.0.1"}).status, 201);
        EXPECT_EQ(given_.cpu_seconds, c.cpu) << c.tick_microseconds;
        EXPECT_EQ(given_.wall_seconds, c.wall) << c.tick_microseconds;
    }
}

TEST_F(HallOfFameTest, HoldsANetworkToItsSubmissionsAMinute)
{
    config_.submissions_per_minute = 2;
    HallOfFame& h = hall();
    // Files that are refused count against the network as well, so two worthless ones use up its 2
    // submissions.
    EXPECT_EQ(h.submit({"Ann", "GIF89a", "127.0.0.1"}).status, 422);
    EXPECT_EQ(h.submit({"Ann", "GIF89a", "127.0.0.200"}).status, 422) << "the same /24";
    // This file is the valid golden run, so the 429 shows that the limit is checked before the
    // file is judged.
    const Outcome third = h.submit({"Ann", run_, "127.0.0.2"});
    EXPECT_EQ(third.status, 429);
    EXPECT_NE(third.error.find("at most 2 a minute"), std::string::npos) << third.error;
    EXPECT_EQ(h.submit({"Ann", run_, "::ffff:127.0.0.3"}).status, 429) << "IPv4-mapped IPv6 is the same /24";
    EXPECT_EQ(verified_, 0);
    EXPECT_EQ(h.submit({"Ann", run_, "127.0.1.1"}).status, 201) << "another /24";

    // For IPv6 the first four groups count: 2001:db8:1:2 is one network whatever follows, and
    // 2001:db8:1:3 is another.
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:2::1"}).status, 422);
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:2:ffff::9"}).status, 422) << "the same /64";
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:2:abcd::7"}).status, 429);
    EXPECT_EQ(h.submit({"Bo", "GIF89a", "2001:db8:1:3::1"}).status, 422) << "another /64";
}

TEST_F(HallOfFameTest, HoldsEveryoneToTheOverallLimitAMinute)
{
    config_.submissions_overall = 3;
    HallOfFame& h = hall();
    // The addresses lie in different networks, each far below its own limit of 100, so only the
    // overall count can refuse the fourth submission.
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
    // With one verifier and no waiting place, a second submission can neither run nor wait while
    // the first is being verified.
    config_.verifier.queue = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    // This verifier stops inside its call until the test releases it, which keeps the only place
    // taken. It may run just once, as a second set_value on the same promise throws.
    hall_ = std::make_unique<HallOfFame>(*store_, config_, [&](const VerifierSettings&, std::string_view) {
        started.set_value();
        released.wait();
        return Verdict{Verdict::Kind::MATCHES, facts_.score, facts_.ticks, 0, ""};
    });
    auto first = std::async(std::launch::async, [&] { return hall_->submit({"Ann", run_, "127.0.0.1"}); });
    // The second submission must not be sent before the first is inside the verifier, or it could
    // take the free place itself. The 30 seconds keep a hall that never asks the verifier from
    // hanging the test here.
    ASSERT_EQ(started.get_future().wait_for(30s), std::future_status::ready);
    // Another game from another network, so neither the check for a known game nor the network's
    // limit can answer in place of the full queue.
    const Outcome busy = hall_->submit({"Bob", golden("format3/800x600.vxr"), "127.0.0.2"});
    EXPECT_EQ(busy.status, 503);
    EXPECT_NE(busy.error.find("busy"), std::string::npos) << busy.error;
    // The release comes before first.get(), which would otherwise wait for a verifier that is
    // itself waiting for this line.
    release.set_value();
    EXPECT_EQ(first.get().status, 201);
}

}  // namespace
}  // namespace vexmoor::scores

namespace vexmoor::scores {
namespace {

TEST_F(HallOfFameTest, OperatorsBansRefuseTheGameAndTheNetwork)
{
    const Outcome first = hall().submit({"Bot", run_, "192.0.2.7"});
    ASSERT_EQ(first.status, 201) << first.error;
    // Removes the row with both bans: true bars the game, and the time bars the network for an
    // hour (3600000 ms) from now.
    ASSERT_TRUE(store_->remove(Removal{first.row.id, "a bot", true, now_ms() + 3600000}, now_ms()));
    const struct {
        const char* what;
        const char* address;
        const char* reason;
        // The count runs on from the first submission. The banned network leaves it at 1, while
        // the banned game raises it to 2: that ban is applied only after the game has been played
        // again.
        int verified;  // the verifier's runs after this submission
    } cases[] = {
        {"the banned network", "192.0.2.200", "an operator refused submissions from your network until", 1},
        {"the banned game from elsewhere", "198.51.100.1", "an operator removed this game from the hall of fame", 2},
    };
    for (const auto& c : cases) {
        const Outcome o = hall_->submit({"Again", run_, c.address});
        EXPECT_EQ(o.status, 403) << c.what;
        EXPECT_NE(o.error.find(c.reason), std::string::npos) << c.what << ": " << o.error;
        EXPECT_EQ(verified_, c.verified) << c.what << ": a banned network is refused before anything else";
    }
    EXPECT_TRUE(store_->table(640, 480, 10).empty());
}

// The golden run as the daily game of day: the date at offset 30, the start its state (or another when
// start is given) and an end of its own, as another day's world ends elsewhere (the stand-in verifier
// takes it as it is).
std::string as_daily(const std::string& run, int day, std::optional<std::uint32_t> start = std::nullopt)
{
    Recording recording;
    std::string why;
    EXPECT_TRUE(decode_recording(reinterpret_cast<const std::uint8_t*>(run.data()), run.size(), &recording, &why)) << why;
    recording.header.daily_day = day;
    recording.header.rand_at_start = start.value_or(daily_rand_state(day));
    // Puts the day into the upper 32 bits of the end hash, so the same run under two dates counts
    // as two different games and not as a duplicate. The cast comes first because an int cannot be
    // shifted by 32.
    recording.end_hash ^= static_cast<std::uint64_t>(day) << 32;
    std::vector<std::uint8_t> bytes;
    encode_recording(recording, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

class DailySubmissionTest : public HallOfFameTest {
protected:
    static constexpr int TODAY = 21244;  // 2028-03-01, the server's clock through the test hook
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the clock is fixed only while
        // the store and the golden run are there.
        HallOfFameTest::SetUp();
        setenv("VEXMOOR_TEST_CLOCK", "2028-03-01T00:00:10", 1);
    }
    void TearDown() override
    {
        unsetenv("VEXMOOR_TEST_CLOCK");
        HallOfFameTest::TearDown();
    }
};

// Today's and yesterday's daily games (the leap day, ten seconds after its end) are ranked in their dates'
// tables and in no all-time table.
TEST_F(DailySubmissionTest, TodaysAndYesterdaysGamesEnterTheirDatesTables)
{
    for (int day : {TODAY, TODAY - 1}) {
        const Outcome o = hall().submit({"Ann", as_daily(run_, day), "127.0.0.1"});
        ASSERT_EQ(o.status, 201) << day << ": " << o.error;
        // Both games have the same score and share one store, yet each is first, because ranks are
        // counted within a date.
        EXPECT_EQ(o.rank, 1);
        EXPECT_EQ(o.row.daily_day, day);
        ASSERT_EQ(store_->daily_table(day, 640, 480, 10).size(), 1u);
    }
    EXPECT_TRUE(store_->table(640, 480, 10).empty());
    EXPECT_TRUE(store_->sizes().empty());
    EXPECT_EQ(verified_, 2);
    // The ordinary game beside them is ranked all-time, first though it scored the same.
    const Outcome ordinary = hall().submit({"Bob", run_, "127.0.0.1"});
    ASSERT_EQ(ordinary.status, 201) << ordinary.error;
    // The two daily games with the same score are already in the store; were they counted, this
    // later one could not be first.
    EXPECT_EQ(ordinary.rank, 1);
    EXPECT_EQ(ordinary.row.daily_day, NOT_DAILY_GAME);
}

TEST_F(DailySubmissionTest, OtherDatesAndOtherStartsAreRefusedWithTheirReason)
{
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    };
    // The date and the start are checked apart: the first three files have the right start for a
    // wrong date, the last two a wrong start for the right date. TODAY - 366 is 2027-03-01, as the
    // leap day lies in between.
    const Case cases[] = {
        {"tomorrow", as_daily(run_, TODAY + 1), "the daily game of 2028-03-02 is in the future: it is 2028-03-01 in UTC"},
        {"the day before yesterday", as_daily(run_, TODAY - 2),
         "the daily game of 2028-02-28 is over: daily games are taken on their day and the day after (in UTC), now "
         "2028-03-01 and 2028-02-29"},
        {"a year ago", as_daily(run_, TODAY - 366), "the daily game of 2027-03-01 is over"},
        {"a start that is not its date's", as_daily(run_, TODAY, daily_rand_state(TODAY) + 1),
         "the file does not start as the daily game of 2028-03-01 does"},
        {"yesterday's start under today's date", as_daily(run_, TODAY, daily_rand_state(TODAY - 1)),
         "the file does not start as the daily game of 2028-03-01 does"},
    };
    for (const Case& c : cases) {
        const Outcome o = hall().submit({"Ann", c.file, "127.0.0.1"});
        EXPECT_EQ(o.status, 422) << c.what;
        EXPECT_NE(o.error.find(c.reason), std::string::npos) << c.what << ": " << o.error;
    }
    EXPECT_EQ(verified_, 0) << "refused before the game is played again";
    // Looks through the table of every date the cases used and of all dates between, so a row
    // filed under a wrong date would be found too.
    for (int day = TODAY - 366; day <= TODAY + 1; day++) ASSERT_TRUE(store_->daily_table(day, 640, 480, 10).empty());
}

}  // namespace
}  // namespace vexmoor::scores
