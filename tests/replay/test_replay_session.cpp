// test_replay_session.cpp -- a game recorded tick by tick plays back to the same world whatever the live
// keys, effects ticks and timer points do meanwhile; a changed recording is found at the first checkpoint
// after the change; the game's recordings are written (those of the high-score rows: test_best_replays).
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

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

// Before one tick of a recorded game the counters hold what a long stop of the process left in them.
struct Stall {
    int tick = -1;  // none
    int effects_ticks = 0;
    int second_points = 0;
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
    std::vector<std::uint8_t> record_game(int ticks, const Stall& stall = Stall{}, int extra_steps = 0)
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
            second_points = t % 100 == 50;
            if (t == stall.tick) {
                effects_ticks = stall.effects_ticks;
                second_points = stall.second_points;
            }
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
            second_points = other.next() & 1;
            close_requested = replay_session.ticks_run + 1 == quit_at;
            run_world_tick();
        }
        close_requested = 0;
        finish_play();
    }

    // The end line of the last playback (after "replay test.vxr: ") and its exit code.
    static std::pair<std::string, int> end_line()
    {
        testing::internal::CaptureStdout();
        const int code = report_playback();
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string start = "replay test.vxr: ";
        EXPECT_EQ(printed.rfind(start, 0), 0u) << printed;
        return {printed.substr(std::min(printed.size(), start.size())), code};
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
    EXPECT_EQ(replay_session.first_difference, std::nullopt);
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
            std::snprintf(expected, sizeof expected, c.line, game.score, replay_session.ticks_run);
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
    const std::vector<std::uint8_t> cut = record_game(300, Stall{}, 2);
    close_requested = 0;
    const std::uint32_t cut_ticks = replay_session.recording.header.ticks;
    const std::vector<std::uint8_t> stepped = record_game(300, Stall{}, 2);
    play_back(cut);
    EXPECT_EQ(replay_session.first_difference, std::nullopt) << "the recording kept steps that never ran";
    EXPECT_EQ(replay_session.ticks_run, cut_ticks);

    // Played back, the tick whose steps were cut is another world than the recorded one: it is neither
    // counted nor compared, though it is a checkpoint's.
    play_back(stepped, -1, 0, 64);
    EXPECT_TRUE(replay_session.stopped_early);
    EXPECT_EQ(replay_session.ticks_run, 63u);
    EXPECT_EQ(replay_session.first_difference, std::nullopt) << "the cut tick was compared with the recording";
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

TEST_F(ReplaySessionTest, ARecordingOfNoTicksIsComparedAtItsEnd)
{
    record_game(0);  // left by Escape before its first tick
    const Recording honest = replay_session.recording;
    struct Case {
        const char* what;
        void (*change)(Recording*);
        const char* line;
        int exit_code;
    };
    const Case cases[] = {
        {"as recorded", [](Recording*) {}, "score 0 after 0 ticks, matches the recording\n", 0},
        {"claiming a score", [](Recording* r) { r->header.score = 999999; },
         "score 0 after 0 ticks, differs from the recording at tick 0\n", 1},
        {"claiming the ship was wrecked", [](Recording* r) { r->header.end = END_GAME_OVER; },
         "score 0 after 0 ticks, differs from the recording at tick 0\n", 1},
        {"claiming another world", [](Recording* r) { r->end_hash ^= 1; },
         "score 0 after 0 ticks, differs from the recording at tick 0\n", 1},
    };
    for (const Case& c : cases) {
        Recording r = honest;
        c.change(&r);
        std::vector<std::uint8_t> bytes;
        encode_recording(r, &bytes);
        play_back(bytes);
        EXPECT_EQ(end_line(), std::make_pair(std::string(c.line), c.exit_code)) << c.what;
    }
}

TEST_F(ReplaySessionTest, AGameStoppedForHoursWritesARecordingThatPlaysBack)
{
    // A million effects ticks pile up in about eleven hours of a stopped process; the second timer's
    // points in eleven days.
    struct Case {
        const char* what;
        Stall stall;
    };
    const Case cases[] = {
        {"a million effects steps", {150, 1000000, 0}},
        {"a million points", {150, 0, 1000000}},
        {"both", {150, 1000000, 1000000}},
    };
    for (const Case& c : cases) {
        replay_session = ReplaySession{};  // the last case's playback is over
        const std::vector<std::uint8_t> bytes = record_game(300, c.stall);
        Recording back;
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << c.what << ": " << why;
        std::size_t pos = 0;
        TickRecord tick{};
        for (int t = 0; t <= c.stall.tick; t++) ASSERT_TRUE(read_tick(back.records.data(), back.records.size(), &pos, &tick));
        // The fire catches up on ten seconds at most, not on the whole stop.
        EXPECT_EQ(tick.steps, std::min(c.stall.effects_ticks, MAX_EFFECTS_STEPS_PER_TICK)) << c.what;
        EXPECT_EQ(tick.points, c.stall.second_points) << c.what;
        play_back(bytes);
        const auto [line, code] = end_line();
        EXPECT_EQ(code, 0) << c.what << ": " << line;
        EXPECT_EQ(game.score, recorded_score_) << c.what;
    }
}

TEST_F(ReplaySessionTest, APlaybackRefusesWorkOutOfProportionToItsPlayTime)
{
    // Ticks come every 6400 / width ms, the effects clock gives 25 steps a second: at 640 pixels wide one
    // step every fourth tick. A playback runs up to four times that, and one stall's 250 steps on top.
    struct Case {
        const char* what;
        int width;
        int ticks;
        int steps;           // on every `every`-th tick
        int every;
        int steps_last_tick;  // on the last tick instead
        bool accepted;
    };
    const Case cases[] = {
        {"the effects clock's pace", 640, 1000, 1, 4, 0, true},
        {"four times the pace, and a stall at the end: the bound", 640, 1000, 1, 1, 251, true},
        {"one step more", 640, 1000, 1, 1, 252, false},
        {"a stall in a game of one tick", 640, 1, 0, 1, 250, true},
        {"a tick of a hundred thousand steps", 640, 1000, 1, 4, 100000, false},
        {"a hundred thousand steps in every tick", 640, 1000, 100000, 1, 100000, false},
        {"a step every tick at the widest size (1 ms ticks)", 6400, 1000, 1, 1, 1, false},
        {"a step every tick at the narrowest size (20 ms ticks)", 320, 1000, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        Recording r;
        r.header = ReplayHeader{REPLAY_VERSION, c.width, 480, 0, END_ABANDONED, 1u, 1u,
                                static_cast<std::uint32_t>(c.ticks), 0, CHECKPOINT_INTERVAL};
        for (int t = 0; t < c.ticks; t++) {
            const int steps = t + 1 == c.ticks ? c.steps_last_tick : (t % c.every == 0 ? c.steps : 0);
            append_tick(&r.records, TickRecord{0, steps, 0});
            if ((t + 1) % CHECKPOINT_INTERVAL == 0) r.checkpoints.push_back(0);
        }
        r.end_hash = 0;
        std::vector<std::uint8_t> bytes;
        encode_recording(r, &bytes);
        ASSERT_TRUE(replace_file("crafted.vxr", bytes.data(), bytes.size(), 0644));
        replay_session = ReplaySession{};
        const char* const argv[] = {"vexmoor", "-replay", "crafted.vxr", "-verify"};
        testing::internal::CaptureStderr();
        const bool accepted = replay_parse_command_line(4, argv);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(accepted, c.accepted) << c.what << ": " << said;
        if (!c.accepted) {
            EXPECT_EQ(said.rfind("replay crafted.vxr: it asks for more effects steps than its play time allows (", 0), 0u)
                << c.what << ": " << said;
        }
    }
    replay_session = ReplaySession{};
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
