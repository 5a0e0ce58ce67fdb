// test_daily_dates.cpp -- the daily tables' dates: their text both ways, the seconds to the next day, and
// the window of today and yesterday.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/daily_dates.h"

namespace vexmoor::scores {
namespace {

// A day is a count of days from 1970-01-01, which is day 0. 2149-06-06 is day 65535, the largest
// number 16 bits hold, and its next day is among the refused texts below.
TEST(DailyDates, TextAndDayAgreeAroundLeapDaysAndTheChangeOfYear)
{
    struct Case {
        const char* text;
        int day;
    };
    // The same days the game's own table holds, worked out by a calendar library.
    const Case cases[] = {{"1970-01-01", 0},     {"2000-02-29", 11016}, {"2026-12-31", 20818},
                          {"2027-01-01", 20819}, {"2028-02-29", 21243}, {"2028-03-01", 21244},
                          {"2100-03-01", 47541}, {"2149-06-06", 65535}};
    // Both directions are checked on each pair, so a slip in one cannot be hidden by the same slip
    // in the other. 2028-02-29 and 2028-03-01 must be neighbours, 21243 and 21244.
    for (const Case& c : cases) {
        EXPECT_EQ(parse_date(c.text), c.day) << c.text;
        EXPECT_EQ(date_text(c.day), c.text);
    }
    // Refused are days the calendar lacks (2100 is no leap year), a month of one digit, a trailing
    // space, other separators and dates outside days 0 to 65535.
    for (const char* bad : {"", "2027-02-29", "2100-02-29", "2027-13-01", "2027-1-01", "2027-01-01 ", "1969-12-31",
                            "2149-06-07", "2027/01/01", "yesterday", "2027-01-0x"})
        EXPECT_EQ(parse_date(bad), std::nullopt) << '"' << bad << '"';
}

TEST(DailyDates, TheNextDayStartsAtMidnightUtc)
{
    struct Case {
        std::int64_t seconds;
        int day, left;
    };
    // Midnight belongs to the day it starts, so a full 86400 seconds are left there and never 0;
    // one second before the next midnight 1 is left.
    const Case cases[] = {{20821LL * 86400, 20821, 86400}, {20821LL * 86400 + 1, 20821, 86399},
                          {20822LL * 86400 - 1, 20821, 1}, {0, 0, 86400}};
    for (const Case& c : cases) {
        EXPECT_EQ(day_of(c.seconds), c.day) << c.seconds;
        EXPECT_EQ(seconds_until_next_day(c.seconds), c.left) << c.seconds;
    }
}

TEST(DailyDates, TodayAndYesterdayAreTakenOtherDatesRefusedWithTheirReason)
{
    const int today = 21244;  // 2028-03-01
    EXPECT_EQ(outside_daily_window(today, today), "");
    EXPECT_EQ(outside_daily_window(today - 1, today), "") << "yesterday, the leap day";
    EXPECT_EQ(outside_daily_window(today + 1, today),
              "the daily game of 2028-03-02 is in the future: it is 2028-03-01 in UTC");
    EXPECT_EQ(outside_daily_window(today - 2, today),
              "the daily game of 2028-02-28 is over: daily games are taken on their day and the day after (in "
              "UTC), now 2028-03-01 and 2028-02-29");
    EXPECT_NE(outside_daily_window(1, today), "");
}

TEST(DailyDates, TheTestHookSetsTheServersClock)
{
    setenv("VEXMOOR_TEST_CLOCK", "2028-02-29T23:59:50", 1);
    const std::int64_t now = utc_clock_seconds();
    // 23:59:50 is 23 * 3600 + 59 * 60 + 50 = 86390 seconds into day 21243. The 600 seconds above
    // it leave room for a clock that runs on from the set moment.
    EXPECT_GE(now, 21243LL * 86400 + 86390);
    EXPECT_LT(now, 21243LL * 86400 + 86390 + 600);
    setenv("VEXMOOR_TEST_CLOCK", "2028-02-29", 1);
    EXPECT_EQ(day_of(utc_clock_seconds()), 21243);
    setenv("VEXMOOR_TEST_CLOCK", "not a moment", 1);
    EXPECT_GT(day_of(utc_clock_seconds()), 20000) << "the system's clock";
    // The environment belongs to the whole process, so a value left here would also set the clock
    // for tests that run later.
    unsetenv("VEXMOOR_TEST_CLOCK");
}

}  // namespace
}  // namespace vexmoor::scores
