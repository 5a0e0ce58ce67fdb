// daily_dates.h -- the dates of the daily tables: days in UTC since 1970-01-01 (as a daily game's
// recording keeps its date), their "YYYY-MM-DD" text, the server's today, and the window of dates whose
// daily recordings are taken: today and yesterday, so that a player anywhere on earth has a whole day of
// their own for a date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoor::scores {

// Seconds since 1970-01-01 00:00:00 UTC: the system's clock, or with the test hook VEXMOOR_TEST_CLOCK
// ("YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS", UTC) a clock that stood there when the server started and runs
// on, as the game reads the same hook.
std::int64_t utc_clock_seconds();
// The day a moment falls on.
int day_of(std::int64_t seconds);
// Whole seconds from the moment to the start of the next day in UTC, 1 to 86400.
int seconds_until_next_day(std::int64_t seconds);

// "YYYY-MM-DD" of a day (from 1970-01-01 on).
std::string date_text(int day);
// The day of exactly "YYYY-MM-DD", a real date from 1970-01-01 to 2149-06-06 (the last a recording
// holds); nothing for anything else.
std::optional<int> parse_date(std::string_view text);

// Why a daily game of `day` cannot enter its table when it is `today` (one line for the player), or
// empty when it can: its date must be today or yesterday.
std::string outside_daily_window(int day, int today);

}  // namespace vexmoor::scores
