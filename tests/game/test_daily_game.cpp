// test_daily_game.cpp -- the daily game starts its world and its play from its date's state: whatever the
// title drew before it and however the opening ended, the same controls give the same game.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "game/game_loop.h"
#include "game/world_update.h"
#include "replay/replay.h"
#include "shell/shell.h"
#include "tests/game/test_world_fixture.h"

namespace vexmoor::test {
namespace {

constexpr int LEAP_DAY_2028 = 21243;  // 2028-02-29
constexpr int TICKS = 900;

class DailyGameTest : public WorldTest {
protected:
    void TearDown() override
    {
        game.daily_day = NOT_DAILY;
        WorldTest::TearDown();
    }

    // A game whose title ran title_draws draws from the generator and whose opening was cut short after
    // opening_draws (its wipes draw for as long as they run), then played with the same controls: the
    // world's hash after every tick.
    static std::vector<std::uint64_t> play(int daily_day, int title_draws, int opening_draws)
    {
        set_rand_state(1);
        for (int i = 0; i < title_draws; i++) rand();
        begin_game(daily_day);
        for (int i = 0; i < opening_draws; i++) rand();
        begin_play();
        std::vector<std::uint64_t> hashes;
        for (int t = 0; t < TICKS && !game.game_over; t++) {
            const int controls = (t % 7 < 3 ? CONTROL_FIRE : 0) | (t % 90 < 30 ? CONTROL_LEFT : 0) |
                                 (t % 50 < 20 ? CONTROL_ACCELERATE : 0) | (t == 400 ? CONTROL_NUKE : 0);
            update_world(controls);
            hashes.push_back(world_state_hash());
        }
        return hashes;
    }
};

TEST_F(DailyGameTest, TheSameControlsGiveTheSameGameHoweverTheTitleAndTheOpeningRan)
{
    cheat_flag = 1;  // the whole stretch is played whatever the controls meet
    struct Case {
        int title_draws, opening_draws;  // the opening cut short at once, early, late, or run to its end
    };
    const Case cases[] = {{0, 0}, {0, 1}, {17, 40}, {5000, 3}, {123, 2500}};
    const std::vector<std::uint64_t> first = play(LEAP_DAY_2028, cases[0].title_draws, cases[0].opening_draws);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(TICKS));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title_draws << " draws on the title, " << c.opening_draws
                                        << " in the opening");
        const std::vector<std::uint64_t> again = play(LEAP_DAY_2028, c.title_draws, c.opening_draws);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t t = 0; t < first.size(); t++) ASSERT_EQ(again[t], first[t]) << "tick " << t;
    }
}

// What the daily game fixes: the starting world (stars and aliens) comes from the date's state, and play
// starts from it again once the opening is over, whatever it drew.
TEST_F(DailyGameTest, TheWorldAndPlayStartFromTheDatesState)
{
    for (int opening_draws : {0, 9, 700}) {
        SCOPED_TRACE(opening_draws);
        set_rand_state(0xABCDEF01u);
        begin_game(LEAP_DAY_2028);
        EXPECT_EQ(game.daily_day, LEAP_DAY_2028);
        set_rand_state(daily_rand_state(LEAP_DAY_2028));
        const int first_star_x = random_below(SCREEN_W);
        EXPECT_EQ(game.scroll_stars[0].x, first_star_x);
        for (int i = 0; i < opening_draws; i++) rand();
        begin_play();
        EXPECT_EQ(rand_state(), daily_rand_state(LEAP_DAY_2028));
    }
}

// Another day is another game, and an ordinary game is not held to any date: the title's and the opening's
// draws carry into its play (what the daily game takes away).
TEST_F(DailyGameTest, AnotherDayOrAnOrdinaryGamePlaysDifferently)
{
    cheat_flag = 1;
    const std::vector<std::uint64_t> leap_day = play(LEAP_DAY_2028, 0, 0);
    EXPECT_NE(play(LEAP_DAY_2028 + 1, 0, 0), leap_day);
    EXPECT_NE(play(LEAP_DAY_2028 - 1, 0, 0), leap_day);

    const std::vector<std::uint64_t> ordinary = play(NOT_DAILY, 0, 0);
    EXPECT_EQ(game.daily_day, NOT_DAILY);
    EXPECT_NE(play(NOT_DAILY, 0, 1), ordinary) << "an opening cut short elsewhere";
    EXPECT_NE(play(NOT_DAILY, 1, 0), ordinary) << "a title that ran longer";
    EXPECT_EQ(play(NOT_DAILY, 0, 0), ordinary);
}

}  // namespace
}  // namespace vexmoor::test
