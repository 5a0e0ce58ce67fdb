// test_replay_daily.cpp -- the daily game in recordings: format 3 keeps its date at offset 30 and reads it
// back, a file whose start is not its date's is refused, and a daily game recorded after one opening plays
// back to the same world after another, with the recording's date.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/base.h"
#include "game/game.h"
#include "game/game_loop.h"
#include "replay/replay_format.h"
#include "replay/replay_session.h"
#include "tests/replay/recording_bytes.h"
#include "tests/replay/replay_fixture.h"

namespace vexmoor::test {
namespace {

constexpr int LEAP_DAY_2028 = 21243;  // 2028-02-29

// A short format 3 recording that reads as the game writes it, of the daily game of daily_day (or an
// ordinary game) starting from start.
Recording format_three(int daily_day, std::uint32_t start)
{
    Recording r;
    r.header = ReplayHeader{REPLAY_VERSION, 640, 480, 0, END_GAME_OVER, start, 0, 64, 250, CHECKPOINT_INTERVAL, 0};
    r.header.opening_draws = 3;
    r.header.daily_day = daily_day;
    append_run(&r.records, CONTROL_FIRE, 40);
    append_run(&r.records, CONTROL_LEFT, 24);
    r.checkpoints = {0xC0DE0001u, 0xC0DE0002u};
    r.end_hash = 0x0123456789ABCDEFull;
    return r;
}

TEST(DailyRecording, TheDateIsKeptAtOffsetThirtyAndReadBack)
{
    struct Case {
        int daily_day;
        unsigned word;  // the header's u16 at offset 30
    };
    const Case cases[] = {{NOT_DAILY, 0}, {LEAP_DAY_2028, 21243}, {FIRST_DAILY_DAY, 1}, {LAST_DATE_DAY, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daily_day);
        const std::uint32_t start = c.daily_day == NOT_DAILY ? 777u : daily_rand_state(c.daily_day);
        const std::vector<std::uint8_t> bytes = bytes_of(format_three(c.daily_day, start));
        EXPECT_EQ(get_le16(bytes.data() + 30), c.word);
        Recording back;
        std::string why;
        ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << why;
        EXPECT_EQ(back.header.daily_day, c.daily_day);
        EXPECT_EQ(back.header.end_points, 0);
        RecordingFacts facts;
        ASSERT_TRUE(read_recording_facts(bytes.data(), bytes.size(), &facts, &why)) << why;
        EXPECT_EQ(facts.daily_day, c.daily_day);
    }
}

// A daily game starts from its date's state: a file that says otherwise (a forged start, or another date
// written over the real one) is refused with the date it claims.
TEST(DailyRecording, AStartThatIsNotTheDatesIsRefused)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"a forged start", bytes_of(format_three(LEAP_DAY_2028, daily_rand_state(LEAP_DAY_2028) ^ 1)),
                     "does not start as the daily game of 2028-02-29 does"});
    cases.push_back({"the start of the day before", bytes_of(format_three(LEAP_DAY_2028, daily_rand_state(LEAP_DAY_2028 - 1))),
                     "does not start as the daily game of 2028-02-29 does"});
    std::vector<std::uint8_t> redated = bytes_of(format_three(LEAP_DAY_2028, daily_rand_state(LEAP_DAY_2028)));
    put_le16(redated.data() + 30, LEAP_DAY_2028 + 1);
    reseal(&redated);
    cases.push_back({"another date written over its own", redated, "does not start as the daily game of 2028-03-01 does"});
    std::vector<std::uint8_t> made_daily = bytes_of(format_three(NOT_DAILY, 777u));
    put_le16(made_daily.data() + 30, 20821);
    reseal(&made_daily);
    cases.push_back({"an ordinary game made a daily one", made_daily, "does not start as the daily game of 2027-01-03 does"});
    for (const Case& c : cases) {
        Recording back;
        std::string why;
        EXPECT_FALSE(decode_recording(c.bytes.data(), c.bytes.size(), &back, &why)) << c.what;
        EXPECT_EQ(why, c.reason) << c.what;
        RecordingFacts facts;
        EXPECT_FALSE(read_recording_facts(c.bytes.data(), c.bytes.size(), &facts, &why)) << c.what;
        EXPECT_EQ(why, c.reason) << c.what;
    }
}

// Format 1 reserved the two bytes, format 2 keeps its points after the last tick there: neither is a date.
TEST(DailyRecording, OlderFormatsHoldNoDate)
{
    Recording r = format_three(NOT_DAILY, 777u);
    r.header.version = 2;
    r.records.clear();
    for (int t = 0; t < 64; t++) append_tick(&r.records, TickRecord{CONTROL_FIRE, t % 4 == 0 ? 1 : 0, 0});
    r.header.end_points = 5;
    std::vector<std::uint8_t> bytes = bytes_of(r);
    Recording back;
    std::string why;
    ASSERT_TRUE(decode_recording(bytes.data(), bytes.size(), &back, &why)) << why;
    EXPECT_EQ(back.header.end_points, 5);
    EXPECT_EQ(back.header.daily_day, NOT_DAILY);
    bytes[4] = 1;
    reseal(&bytes);
    EXPECT_FALSE(decode_recording(bytes.data(), bytes.size(), &back, &why));
    EXPECT_EQ(why, "is damaged (its reserved bytes are not zero)");
}

class DailyPlaybackTest : public ReplayGameTest {
protected:
    void TearDown() override
    {
        game.daily_day = NOT_DAILY;
        ReplayGameTest::TearDown();
    }

    // A daily game as play_game runs it, after a title that drew title_draws and an opening that drew
    // opening_draws, with the random player's keys for at most `ticks` ticks.
    static void play_daily(int daily_day, int title_draws, int opening_draws, int ticks, std::uint32_t player_state)
    {
        set_rand_state(1);
        for (int i = 0; i < title_draws; i++) vexmoor::rand();
        begin_game(daily_day);
        for (int i = 0; i < opening_draws; i++) vexmoor::rand();
        begin_play();
        Player player;
        player.state = player_state;
        for (int t = 0; t < ticks && !game.game_over && !replay_ticks_exhausted(); t++) {
            player.press_keys();
            run_world_tick();
        }
        end_play();
    }
};

TEST_F(DailyPlaybackTest, ADailyGamePlaysBackAfterAnotherOpeningWithItsDate)
{
    replay_session.record_games = true;
    play_daily(LEAP_DAY_2028, 300, MAX_OPENING_DRAWS, 2500, 4242);
    ASSERT_TRUE(replay_session.file_ready);
    const std::vector<std::uint8_t> bytes = replay_session.file;
    const int score = game.score;
    const ReplayHeader& h = replay_session.recording.header;
    EXPECT_EQ(h.daily_day, LEAP_DAY_2028);
    EXPECT_EQ(h.rand_at_start, daily_rand_state(LEAP_DAY_2028));
    EXPECT_EQ(h.opening_draws, static_cast<std::uint32_t>(MAX_OPENING_DRAWS));
    EXPECT_EQ(get_le16(bytes.data() + 30), LEAP_DAY_2028);

    // Played back as an ordinary game would start it: the recording makes it the daily game of its date.
    load_playback(bytes);
    EXPECT_EQ(replay_daily_day(), LEAP_DAY_2028);
    play_daily(NOT_DAILY, 5, 1, 1 << 20, 999);
    EXPECT_EQ(game.daily_day, LEAP_DAY_2028);
    EXPECT_EQ(replay_result().first_difference, std::nullopt);
    EXPECT_FALSE(replay_result().stopped_early);
    EXPECT_EQ(game.score, score);
}

// The recorder keeps the opening's own draws, not the way back to the date's state.
TEST_F(DailyPlaybackTest, TheOpeningsDrawsAreCountedBeforePlayTakesTheDatesState)
{
    for (int opening_draws : {0, 2, MAX_OPENING_DRAWS}) {
        replay_session = ReplaySession{};
        replay_session.record_games = true;
        play_daily(LEAP_DAY_2028, 17, opening_draws, 50, 1);
        EXPECT_EQ(replay_session.recording.header.opening_draws, static_cast<std::uint32_t>(opening_draws));
    }
}

}  // namespace
}  // namespace vexmoor::test
