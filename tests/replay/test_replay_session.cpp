// test_replay_session.cpp -- a game recorded tick by tick plays back to the same world whatever the live
// keys, effects ticks and timer points do meanwhile; a changed recording is found at the first checkpoint
// after the change; the game's recordings are written (those of the high-score rows: test_best_replays).
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "replay/replay_local.h"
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

// Deterministic "player": a small generator of its own, so that the game's generator is left alone.
struct Player {
    std::uint32_t state = 12345;
    int next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>(state >> 16);
    }
    void press_keys()
    {
        const int r = next();
        key[KEY_LEFT] = (r & 3) == 1;
        key[KEY_RIGHT] = (r & 3) == 2;
        key[KEY_UP] = (r & 4) != 0;
        key[KEY_SPACE] = (r & 8) != 0;
        key[KEY_Z] = (r & 0x3F0) == 0x3F0;
    }
};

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

    // Records a game of at most `ticks` ticks with a random player, uneven effects ticks (extra_steps more
    // in every tick) and a point now and then; returns the file written.
    std::vector<std::uint8_t> record_game(int ticks, int extra_steps = 0)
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
            effects_ticks = extra_steps + (t % 4 == 0) + (t % 97 == 0 ? 6 : 0);
            game.second_points = t % 100 == 50;
            run_world_tick();
        }
        recorded_score_ = game.score;
        finish_play();
        EXPECT_TRUE(replay_session.file_ready);
        return replay_session.file;
    }

    // Takes bytes as the recording to play back, named test.vxr.
    static void load_playback(const std::vector<std::uint8_t>& bytes)
    {
        replay_session = ReplaySession{};
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &replay_session.recording, &why)) << why;
        replay_session.replay_path = "test.vxr";
    }

    // Plays bytes back with other live input than the recording had, left (as by Escape) after stop_at
    // ticks, or as the game loop leaves it on a quit request that arrives during tick quit_at, before its
    // effects steps; the session tells the outcome.
    void play_back(const std::vector<std::uint8_t>& bytes, int tampered_tick = -1, std::uint32_t stop_at = 0,
                   std::uint32_t quit_at = 0)
    {
        load_playback(bytes);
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
        set_rand_state(1);  // wherever the title screen left it
        replay_start_game();
        reset_game();
        vexmoor::rand();  // a shorter opening this time
        replay_opening_done();
        Player other;
        other.state = 999;
        while (!game.game_over && !replay_ticks_exhausted() && (stop_at == 0 || replay_session.ticks_run < stop_at) &&
               !close_requested) {
            other.press_keys();
            effects_ticks = other.next() & 7;
            game.second_points = other.next() & 1;
            close_requested = replay_session.ticks_run + 1 == quit_at;
            run_world_tick();
        }
        close_requested = 0;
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

// A quit request stops the effects steps of the tick under way (after a stall they can be many).
TEST_F(ReplaySessionTest, AQuitThatCutsATicksEffectsShortKeepsRecordingsTrue)
{
    // Recorded while a quit request stood, every tick's steps were cut to none: the recording says so,
    // and plays back to the same world.
    close_requested = 1;
    const std::vector<std::uint8_t> cut = record_game(300, 2);
    close_requested = 0;
    const std::uint32_t cut_ticks = replay_session.recording.header.ticks;
    const std::vector<std::uint8_t> stepped = record_game(300, 2);
    play_back(cut);
    EXPECT_EQ(replay_session.first_difference, 0u) << "the recording kept steps that never ran";
    EXPECT_EQ(replay_session.ticks_run, cut_ticks);

    // Played back, the tick whose steps were cut is another world than the recorded one: it is neither
    // counted nor compared, though it is a checkpoint's.
    play_back(stepped, -1, 0, 64);
    EXPECT_TRUE(replay_session.stopped_early);
    EXPECT_EQ(replay_session.ticks_run, 63u);
    EXPECT_EQ(replay_session.first_difference, 0u) << "the cut tick was compared with the recording";
}

TEST_F(ReplaySessionTest, AQuitRequestEndsTheQuickCheckWithALineThatSaysSo)
{
    const std::vector<std::uint8_t> bytes = record_game(1000);
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    load_playback(bytes);
    const AnimationMethod saved_method = animation_method;
    animation_method = METHOD_DOUBLE_BUFFERED;
    back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
    glow_sprite = create_bitmap_ex(32, 64, 64);  // the frames show the nukes the player fired
    clear_to_color(glow_sprite, 0);
    close_requested = 1;
    testing::internal::CaptureStdout();
    const int code = replay_verify();
    const std::string printed = testing::internal::GetCapturedStdout();
    close_requested = 0;
    destroy_bitmap(glow_sprite);
    glow_sprite = nullptr;
    destroy_bitmap(back_buffer);
    back_buffer = nullptr;
    animation_method = saved_method;
    EXPECT_EQ(printed, "replay test.vxr: interrupted at tick 0 of " + std::to_string(ticks) +
                           " by a request to quit, not checked to the end\n");
    EXPECT_NE(code, 0);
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

}  // namespace
}  // namespace vexmoor::test
