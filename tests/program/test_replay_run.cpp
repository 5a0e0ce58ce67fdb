// test_replay_run.cpp -- a recording named on the command line is played back and the end line and exit
// code tell how it went: matched, differed at a checkpoint, stopped early, or interrupted by a request to
// quit.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_loop.h"
#include "program/replay_run.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "tests/replay/replay_fixture.h"

namespace vexmoor::test {
namespace {

using ReplayRunTest = ReplayGameTest;

// Writes bytes to test.vxr and opens it for playback as "-replay test.vxr" does.
void open_by_command_line(const std::vector<std::uint8_t>& bytes)
{
    {
        std::ofstream out("test.vxr", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    replay_session = ReplaySession{};
    const char* const argv[] = {"vexmoor", "-replay", "test.vxr"};
    ASSERT_TRUE(replay_parse_command_line(3, argv));
}

TEST_F(ReplayRunTest, TheEndLineAndExitCodeTellHowThePlaybackWent)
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
    cheat_flag = 1;  // the ship lives: the changed accelerate counts
    const std::vector<std::uint8_t> bytes = record_game(1000);
    cheat_flag = 0;
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    ASSERT_GT(ticks, 300u);
    for (const Case& c : cases) {
        const int tick = c.tampered_tick < 0 ? 0 : c.tampered_tick;
        open_by_command_line(tampered(bytes, tick, tick + 1, c.tampered_tick < 0 ? 0 : CONTROL_ACCELERATE));
        run_playback(c.stop_at);
        testing::internal::CaptureStdout();
        const int code = report_playback();
        const std::string printed = testing::internal::GetCapturedStdout();
        char expected[200];
        if (c.stop_at)
            std::snprintf(expected, sizeof expected, c.line, ticks);
        else
            std::snprintf(expected, sizeof expected, c.line, game.score, replay_result().ticks_run);
        EXPECT_EQ(printed, std::string("replay test.vxr: ") + expected) << c.what;
        EXPECT_EQ(code, c.exit_code) << c.what;
    }
}

// A recording left before its first tick is still compared at its end: a difference there is told as
// tick 0.
TEST_F(ReplayRunTest, AnEndThatDiffersBeforeTheFirstTickIsToldAsTickZero)
{
    record_game(0);  // left by Escape before its first tick
    Recording claiming = replay_session.recording;
    claiming.header.score = 999999;
    std::vector<std::uint8_t> bytes;
    encode_recording(claiming, &bytes);
    open_by_command_line(bytes);
    run_playback();
    testing::internal::CaptureStdout();
    const int code = report_playback();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "replay test.vxr: score 0 after 0 ticks, differs from the recording at tick 0\n");
    EXPECT_EQ(code, 1);
}

TEST_F(ReplayRunTest, AQuitRequestEndsTheQuickCheckWithALineThatSaysSo)
{
    const std::vector<std::uint8_t> bytes = record_game(1000);
    const std::uint32_t ticks = replay_session.recording.header.ticks;
    open_by_command_line(bytes);
    close_requested = 1;
    testing::internal::CaptureStdout();
    const int code = replay_check();
    const std::string printed = testing::internal::GetCapturedStdout();
    close_requested = 0;
    EXPECT_EQ(printed, "replay test.vxr: interrupted at tick 0 of " + std::to_string(ticks) +
                           " by a request to quit, not checked to the end\n");
    EXPECT_NE(code, 0);
}

// A daily game's recording says so before its playback, on a line of its own, and the quick check plays it
// from its date's state to the matching end line; an ordinary game's says nothing of a date.
TEST_F(ReplayRunTest, ADailyGamesRecordingNamesItsDateBeforeTheEndLine)
{
    struct Case {
        int daily_day;
        const char* said;  // before the end line
    };
    const Case cases[] = {{21243, "replay test.vxr: the daily game of 2028-02-29\n"}, {NOT_DAILY, ""}};
    for (const Case& c : cases) {
        replay_session = ReplaySession{};
        replay_session.record_games = true;
        set_rand_state(31337);
        begin_game(c.daily_day);
        vexmoor::rand();  // an opening cut short after one wipe
        begin_play();
        Player player;
        for (int t = 0; t < 800 && !game.game_over; t++) {
            player.press_keys();
            run_world_tick();
        }
        end_play();
        const int score = game.score;
        const std::vector<std::uint8_t> bytes = replay_session.file;
        const std::uint32_t ticks = replay_session.recording.header.ticks;
        game.daily_day = NOT_DAILY;

        testing::internal::CaptureStdout();
        open_by_command_line(bytes);
        const int code = replay_check();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, std::string(c.said) + "replay test.vxr: score " + std::to_string(score) + " after " +
                               std::to_string(ticks) + " ticks, matches the recording\n");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(game.daily_day, c.daily_day);
        game.daily_day = NOT_DAILY;
    }
}

}  // namespace
}  // namespace vexmoor::test
