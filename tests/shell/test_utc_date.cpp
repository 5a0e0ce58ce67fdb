// test_utc_date.cpp -- dates in UTC: their text both ways, the day a moment falls on, the test clock, and
// the generator's state of each date's daily game.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "shell/shell.h"

namespace vexmoor {
namespace {

struct DateCase {
    const char* text;
    int day;               // days since 1970-01-01
    std::uint32_t state;   // the daily game's generator state
};

// Days and states worked out apart from the game (a calendar library and the formula as documented),
// around leap days (2000 and 2028 have one, 2100 none), the change of year and the ends of the range.
constexpr DateCase DATES[] = {
    {"1970-01-01", 0, 0xD48F6441u},       {"1970-01-02", 1, 0xBB3789F0u},
    {"1999-12-31", 10956, 0x5C6285DBu},   {"2000-01-01", 10957, 0x343B5FC3u},
    {"2000-02-29", 11016, 0x17DDCFBBu},   {"2000-03-01", 11017, 0xFC5503EDu},
    {"2024-02-29", 19782, 0xFE6A3C4Eu},   {"2026-12-31", 20818, 0x8BCEA8C7u},
    {"2027-01-01", 20819, 0x55164204u},   {"2027-01-03", 20821, 0x1BC357EEu},
    {"2028-02-28", 21242, 0xA3AB96A0u},   {"2028-02-29", 21243, 0x4356848Bu},
    {"2028-03-01", 21244, 0x68916943u},   {"2100-02-28", 47540, 0xFC591D6Du},
    {"2100-03-01", 47541, 0x92828EC5u},   {"2149-06-06", 65535, 0xD485304Eu},
};

TEST(UtcDate, EachDateHasItsDayTextAndDailyState)
{
    for (const DateCase& c : DATES) {
        SCOPED_TRACE(c.text);
        int day = -99;
        ASSERT_TRUE(parse_date(c.text, &day));
        EXPECT_EQ(day, c.day);
        char text[DATE_TEXT_SIZE];
        format_date(c.day, text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(daily_rand_state(c.day), c.state);
    }
    EXPECT_EQ(LAST_DATE_DAY, 65535) << "the last date a recording's 16 bits hold";
}

// Neighbouring days start different worlds: a year of dates gives a year of states.
TEST(UtcDate, AYearOfDaysHasAsManyStates)
{
    std::set<std::uint32_t> states;
    for (int day = 20819; day < 20819 + 366; day++) states.insert(daily_rand_state(day));
    EXPECT_EQ(states.size(), 366u);
}

TEST(UtcDate, OnlyARealDateInItsExactFormReads)
{
    const char* const refused[] = {
        "",            "2027-1-03",   "2027-01-3",   "27-01-03",    "2027/01/03",  "2027-01-03 ",
        " 2027-01-03", "2027-01-03x", "2027-13-01",  "2027-00-10",  "2027-01-00",  "2027-01-32",
        "2027-02-29",  "2100-02-29",  "1900-02-29",  "2027-04-31",  "1969-12-31",  "+027-01-03",
        "2027-0a-03",  "2027-01-03T00:00:00", "2149-06-07", "9999-12-31",
    };
    for (const char* text : refused) {
        int day = 12345;
        EXPECT_FALSE(parse_date(text, &day)) << '"' << text << '"';
        EXPECT_EQ(day, 12345) << '"' << text << '"';
    }
    int day = 0;
    EXPECT_FALSE(parse_date(nullptr, &day));
}

TEST(UtcDate, DaysOutsideTheRangeHaveNoText)
{
    for (int day : {-1, NOT_DAILY, LAST_DATE_DAY + 1}) {
        char text[DATE_TEXT_SIZE] = "x";
        format_date(day, text);
        EXPECT_STREQ(text, "") << day;
    }
}

TEST(UtcDate, AMomentFallsOnTheDayItsSecondsReach)
{
    struct Case {
        std::int64_t seconds;
        int day;
    };
    const Case cases[] = {
        {0, 0},
        {86399, 0},
        {86400, 1},
        {20821LL * 86400 - 1, 20820},  // the last second of 2027-01-02
        {20821LL * 86400, 20821},      // midnight opens 2027-01-03
        {-1, -1},                      // before 1970 the day still counts down, not towards zero
    };
    for (const Case& c : cases) EXPECT_EQ(utc_day_of(c.seconds), c.day) << c.seconds;
}

class TestClock : public testing::Test {
protected:
    void TearDown() override { unsetenv("VEXMOOR_TEST_CLOCK"); }
};

// The test hook names a moment; the clock starts there with the process and runs on from it. Anything else
// leaves the system's clock in charge.
TEST_F(TestClock, TheHookNamesTheMomentTheClockRunsOnFrom)
{
    struct Case {
        const char* value;
        std::int64_t at_least;  // the moment named: the clock reads it or a little after
    };
    const Case cases[] = {
        {"2028-02-29", 21243LL * 86400},
        {"2026-12-31T23:59:50", 20818LL * 86400 + 86390},
        {"1970-01-01T00:00:00", 0},
    };
    for (const Case& c : cases) {
        setenv("VEXMOOR_TEST_CLOCK", c.value, 1);
        const std::int64_t now = system_utc_clock();
        EXPECT_GE(now, c.at_least) << c.value;
        EXPECT_LT(now, c.at_least + 600) << c.value << ": the run so far is far shorter than ten minutes";
    }
    setenv("VEXMOOR_TEST_CLOCK", "2028-02-29", 1);
    EXPECT_EQ(utc_today(), 21243);
}

TEST_F(TestClock, AValueThatIsNoMomentLeavesTheSystemClock)
{
    const std::int64_t system = std::time(nullptr);
    for (const char* value : {"tomorrow", "2027-02-30", "2027-01-03T24:00:00", "2027-01-03T12:00", ""}) {
        setenv("VEXMOOR_TEST_CLOCK", value, 1);
        testing::internal::CaptureStderr();
        const std::int64_t now = system_utc_clock();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_GE(now, system) << value;
        EXPECT_LT(now, system + 600) << value;
        if (*value) {
            EXPECT_NE(said.find("is not a moment"), std::string::npos) << value;
        }
    }
}

}  // namespace
}  // namespace vexmoor
