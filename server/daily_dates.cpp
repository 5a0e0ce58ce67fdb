// daily_dates.cpp -- days in UTC, their text both ways, the server's clock and the window of dates the
// daily tables take.
#include "server/daily_dates.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vexmoor::scores {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// Converts between seconds, day numbers and date text, and decides which days a daily game may be
// entered for. Everything counts from 1970-01-01 in UTC: utc_clock_seconds gives the moment,
// day_of its day, and outside_daily_window compares two such days. parse_date is the strict
// reader, and parse_moment builds on it to read the test clock's start.
constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr int LAST_DAY = 65535;  // 2149-06-06: a recording keeps its date in 16 bits

// Set once at program start; the test clock adds the steady time elapsed since then.
const std::chrono::steady_clock::time_point server_started = std::chrono::steady_clock::now();

// Does no bounds check: callers test the text's length first. On failure *value is left untouched.
bool digits(std::string_view text, std::size_t from, std::size_t count, int* value)
{
    int v = 0;
    for (std::size_t i = from; i < from + count; i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    *value = v;
    return true;
}

// Rounds down where plain division rounds towards zero: -1 / 86400 gives 0, less 1 for the
// remainder with differing signs, so a second before 1970 falls on day -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" as seconds since 1970.
std::optional<std::int64_t> parse_moment(std::string_view text)
{
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    const std::optional<int> day = parse_date(text.substr(0, 10));
    if (!day) return std::nullopt;
    // The product is 64-bit: day 65535 gives 5662224000 seconds, too many for a 32-bit int.
    std::int64_t seconds = *day * SECONDS_PER_DAY;
    if (text.size() == 19) {
        int h = 0, m = 0, s = 0;
        if (text[10] != 'T' || text[13] != ':' || text[16] != ':' || !digits(text, 11, 2, &h) ||
            !digits(text, 14, 2, &m) || !digits(text, 17, 2, &s) || h > 23 || m > 59 || s > 59)
            return std::nullopt;
        seconds += h * 3600 + m * 60 + s;
    }
    return seconds;
}

}  // namespace

std::int64_t utc_clock_seconds()
{
    using namespace std::chrono;
    const std::int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const char* hook = std::getenv("VEXMOOR_TEST_CLOCK");
    if (!hook || !*hook) return now;
    const std::optional<std::int64_t> start = parse_moment(hook);
    // A hook that does not parse is ignored and the real clock is used.
    if (!start) return now;
    return *start + duration_cast<seconds>(steady_clock::now() - server_started).count();
}

int day_of(std::int64_t seconds) { return static_cast<int>(floor_div(seconds, SECONDS_PER_DAY)); }

int seconds_until_next_day(std::int64_t seconds)
{
    // At second 86399 this gives 1; at 86400, already day 1, it gives the full 86400.
    return static_cast<int>((day_of(seconds) + std::int64_t{1}) * SECONDS_PER_DAY - seconds);
}

std::string date_text(int day)
{
    const year_month_day date{sys_days{std::chrono::days{day}}};
    char text[16];
    // The remainders leave real months and days unchanged and hold each to two digits, so the text
    // fits its buffer.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()) % 100u, static_cast<unsigned>(date.day()) % 100u);
    return text;
}

std::optional<int> parse_date(std::string_view text)
{
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(text, 0, 4, &y) || !digits(text, 5, 2, &m) ||
        !digits(text, 8, 2, &d))
        return std::nullopt;
    const year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                              std::chrono::day{static_cast<unsigned>(d)}};
    // Refuses dates such as 2023-02-30, and must come before the conversion, which gives no
    // dependable day for them.
    if (!date.ok()) return std::nullopt;
    const int day = static_cast<int>(sys_days{date}.time_since_epoch().count());
    if (day < 0 || day > LAST_DAY) return std::nullopt;
    return day;
}

// With today 100, days 99 and 100 give an empty string, 101 the first message and 98 the second.
std::string outside_daily_window(int day, int today)
{
    if (day > today)
        return "the daily game of " + date_text(day) + " is in the future: it is " + date_text(today) + " in UTC";
    if (day < today - 1)
        return "the daily game of " + date_text(day) + " is over: daily games are taken on their day and the "
               "day after (in UTC), now " + date_text(today) + " and " + date_text(today - 1);
    return "";
}

}  // namespace vexmoor::scores
