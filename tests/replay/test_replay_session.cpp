// test_replay_session.cpp -- a game recorded tick by tick plays back to the same world whatever the live
// keys, effects ticks and timer points do meanwhile; a changed recording is found at the first checkpoint
// after the change; the files of the high-score rows move with their rows.
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "replay/replay_local.h"
#include "tests/replay/random_player.h"
#include "tests/game/test_world_fixture.h"

namespace vexmoor::test {
namespace {

// A scratch working directory for the files a recording writes.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/vexmoor-replay-test.XXXXXX";
        path_ = mkdtemp(pattern);
        old_ = getcwd(nullptr, 0);
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~ScratchFolder()
    {
        EXPECT_EQ(chdir(old_), 0);
        std::free(old_);
        std::system(("rm -rf '" + path_ + "'").c_str());
    }

private:
    std::string path_;
    char* old_;
};

using Player = RandomPlayer;

class ReplaySessionTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        replay_session = ReplaySession{};
    }
    void TearDown() override
    {
        replay_session = ReplaySession{};
        WorldTest::TearDown();
    }

    // The end of play as the game loop has it: a game that did not end by the death countdown was left
    // by Escape, which sets game_over too.
    static void finish_play()
    {
        const bool abandoned = !game.game_over;
        game.game_over = -1;
        replay_play_done(abandoned);
    }

    // Records a game of at most `ticks` ticks with a random player, uneven effects ticks and a point now
    // and then; returns the file written.
    std::vector<std::uint8_t> record_game(int ticks)
    {
        replay_session.record_games = true;
        set_rand_state(777);
        replay_start_game();
        reset_game();
        for (int i = 0; i < 40; i++) vexmoor::rand();  // the opening draws for its wipes
        replay_opening_done();
        Player player;
        for (int t = 0; t < ticks && !game.game_over; t++) {
            player.press_keys();
            effects_ticks = (t % 4 == 0) + (t % 97 == 0 ? 6 : 0);
            game.second_points = t % 100 == 50;
            run_world_tick();
        }
        recorded_score_ = game.score;
        finish_play();
        EXPECT_TRUE(replay_session.file_ready);
        return replay_session.file;
    }

    // Plays bytes back with other live input than the recording had; the session tells the outcome.
    void play_back(const std::vector<std::uint8_t>& bytes, int tampered_tick = -1, std::uint32_t stop_at = 0)
    {
        replay_session = ReplaySession{};
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &replay_session.recording, &why)) << why;
        if (tampered_tick >= 0) {
            std::vector<std::uint8_t> records;
            std::size_t pos = 0;
            for (int t = 0; t < static_cast<int>(replay_session.recording.header.ticks); t++) {
                TickRecord tick;
                ASSERT_TRUE(read_tick(replay_session.recording.records.data(), replay_session.recording.records.size(),
                                      &pos, &tick));
                if (t == tampered_tick) tick.points += 1;
                append_tick(&records, tick);
            }
            replay_session.recording.records = records;
        }
        replay_session.replay_path = "test.vxr";
        set_rand_state(1);  // wherever the title screen left it
        replay_start_game();
        reset_game();
        vexmoor::rand();  // a shorter opening this time
        replay_opening_done();
        Player other;
        other.state = 999;
        while (!game.game_over && !replay_ticks_exhausted() && (stop_at == 0 || replay_session.ticks_run < stop_at)) {
            other.press_keys();
            effects_ticks = other.next() & 7;
            game.second_points = other.next() & 1;
            run_world_tick();
        }
        finish_play();
    }

    int recorded_score_ = 0;
    ScratchFolder folder_;
};

TEST_F(ReplaySessionTest, APlaybackReproducesTheRecordedWorldWhateverTheLiveInput)
{
    const std::vector<std::uint8_t> bytes = record_game(3000);
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    ASSERT_GT(ticks, 100u);
    play_back(bytes);
    EXPECT_EQ(replay_session.first_difference, 0u);
    EXPECT_FALSE(replay_session.stopped_early);
    EXPECT_EQ(replay_session.ticks_run, ticks);
    EXPECT_EQ(game.score, recorded_score_);
}

TEST_F(ReplaySessionTest, AChangedTickIsFoundAtTheFirstCheckpointAfterIt)
{
    const std::vector<std::uint8_t> bytes = record_game(1000);
    ASSERT_GT(replay_session.recording.header.ticks, 300u);
    play_back(bytes, 100);  // one point more before tick 101
    EXPECT_EQ(replay_session.first_difference, 128u);
    EXPECT_EQ(game.score, recorded_score_ + 1);
}

TEST_F(ReplaySessionTest, TheEndLineAndExitCodeTellHowThePlaybackWent)
{
    struct Case {
        const char* what;
        int tampered_tick;
        std::uint32_t stop_at;
        const char* line;  // after "replay test.vxr: "
        int exit_code;
    };
    const Case cases[] = {
        {"whole", -1, 0, "score %d after %u ticks, matches the recording\n", 0},
        {"changed", 40, 0, "score %d after %u ticks, differs from the recording at tick 64\n", 1},
        {"left by Escape", -1, 200, "stopped at tick 200 of %u, matches the recording until then\n", 1},
    };
    const std::vector<std::uint8_t> bytes = record_game(1000);
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    ASSERT_GT(ticks, 300u);
    for (const Case& c : cases) {
        play_back(bytes, c.tampered_tick, c.stop_at);
        testing::internal::CaptureStdout();
        const int code = report_playback();
        const std::string printed = testing::internal::GetCapturedStdout();
        char expected[200];
        if (c.stop_at)
            std::snprintf(expected, sizeof expected, c.line, ticks);
        else
            std::snprintf(expected, sizeof expected, c.line, game.score.load(), replay_session.ticks_run);
        EXPECT_EQ(printed, std::string("replay test.vxr: ") + expected) << c.what;
        EXPECT_EQ(code, c.exit_code) << c.what;
    }
}

TEST_F(ReplaySessionTest, TheGameWritesItsLastRecordingAndTheNamedOne)
{
    replay_session.record_path = "shared.vxr";
    const std::vector<std::uint8_t> bytes = record_game(200);
    Recording last, shared;
    std::string why;
    ASSERT_TRUE(read_recording_file("replays/last.vxr", &last, &why)) << why;
    ASSERT_TRUE(read_recording_file("shared.vxr", &shared, &why)) << why;
    EXPECT_EQ(last.records, shared.records);
    EXPECT_EQ(replay_session.record_path, "");  // -record names the next game only
    // No temporary file is left beside it: the folder holds the recording alone.
    int entries = 0;
    if (DIR* folder = opendir("replays")) {
        while (const dirent* entry = readdir(folder)) entries += entry->d_name[0] != '.';
        closedir(folder);
    }
    EXPECT_EQ(entries, 1);
}

TEST(ReplayFiles, BestRecordingsMoveWithTheirRows)
{
    ScratchFolder folder;
    mkdir(REPLAY_FOLDER, 0755);
    auto contents = [](int rank) {
        std::ifstream in(best_replay_path(rank), std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("none");
    };
    auto keep = [](int row, const char* text) {
        const std::string s = text;
        return keep_best_replay(row, std::vector<std::uint8_t>(s.begin(), s.end()));
    };
    for (int row = 0; row < 10; row++) ASSERT_TRUE(keep(row, std::to_string(row + 1).c_str()));
    ASSERT_TRUE(keep(2, "new third"));  // everything from the third row down moves one down, the tenth drops
    const char* const expected[] = {"1", "2", "new third", "3", "4", "5", "6", "7", "8", "9"};
    for (int rank = 1; rank <= 10; rank++) EXPECT_EQ(contents(rank), expected[rank - 1]) << rank;
    EXPECT_EQ(contents(11), "none");

    std::remove(best_replay_path(5).c_str());  // a row played before recordings existed
    ASSERT_TRUE(keep(0, "new first"));
    EXPECT_EQ(contents(1), "new first");
    EXPECT_EQ(contents(5), "3");
    EXPECT_EQ(contents(6), "none");  // the row without a recording moved here
    EXPECT_EQ(contents(7), "5");
    EXPECT_FALSE(keep(10, "no row"));
}

}  // namespace
}  // namespace vexmoor::test
