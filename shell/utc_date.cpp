// utc_date.cpp -- dates in UTC as days since 1970-01-01, their "YYYY-MM-DD" text, the clock that says
// which day it is, and the generator's state a day's daily game starts from.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"

namespace vexmoor {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr char TEST_CLOCK_VARIABLE[] = "VEXMOOR_TEST_CLOCK";

// When the process started, for a test clock that runs on from the moment it names.
const std::chrono::steady_clock::time_point process_started = std::chrono::steady_clock::now();

bool all_digits(const char* text, int count)
{
    for (int i = 0; i < count; i++)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

int digits_value(const char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; i++) value = value * 10 + (text[i] - '0');
    return value;
}

// "YYYY-MM-DD" at the start of text (nothing is said of what follows): true and the day.
bool read_date_part(const char* text, int* day)
{
    if (std::strlen(text) < 10 || !all_digits(text, 4) || text[4] != '-' || !all_digits(text + 5, 2) ||
        text[7] != '-' || !all_digits(text + 8, 2))
        return false;
    const year_month_day date{std::chrono::year{digits_value(text, 4)},
                              std::chrono::month{static_cast<unsigned>(digits_value(text + 5, 2))},
                              std::chrono::day{static_cast<unsigned>(digits_value(text + 8, 2))}};
    if (!date.ok()) return false;
    const int days = static_cast<int>(sys_days{date}.time_since_epoch().count());
    if (days < 0 || days > LAST_DATE_DAY) return false;
    *day = days;
    return true;
}

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS", as seconds since 1970-01-01 00:00:00 UTC.
bool read_moment(const char* text, std::int64_t* seconds)
{
    int day = 0;
    if (!read_date_part(text, &day)) return false;
    const std::size_t length = std::strlen(text);
    std::int64_t time_of_day = 0;
    if (length == 19) {
        const char* t = text + 10;
        if (t[0] != 'T' || !all_digits(t + 1, 2) || t[3] != ':' || !all_digits(t + 4, 2) || t[6] != ':' ||
            !all_digits(t + 7, 2))
            return false;
        const int hours = digits_value(t + 1, 2), minutes = digits_value(t + 4, 2), secs = digits_value(t + 7, 2);
        if (hours > 23 || minutes > 59 || secs > 59) return false;
        time_of_day = hours * 3600 + minutes * 60 + secs;
    } else if (length != 10) {
        return false;
    }
    *seconds = day * SECONDS_PER_DAY + time_of_day;
    return true;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::int64_t system_utc_clock()
{
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
    const char* moment = std::getenv(TEST_CLOCK_VARIABLE);
    if (!moment || !*moment) return now;
    std::int64_t start = 0;
    if (!read_moment(moment, &start)) {
        std::fprintf(stderr, "%s=%s is not a moment (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, in UTC); the system's clock "
                             "holds.\n", TEST_CLOCK_VARIABLE, moment);
        return now;
    }
    const auto since_start = std::chrono::steady_clock::now() - process_started;
    return start + std::chrono::duration_cast<std::chrono::seconds>(since_start).count();
}

std::int64_t (*utc_clock)() = system_utc_clock;

int utc_day_of(std::int64_t seconds) { return static_cast<int>(floor_div(seconds, SECONDS_PER_DAY)); }

int utc_today() { return utc_day_of(utc_clock()); }

int daily_game_today() { return std::clamp(utc_today(), FIRST_DAILY_DAY, LAST_DATE_DAY); }

bool parse_date(const char* text, int* day)
{
    int value = 0;
    if (!text || std::strlen(text) != 10 || !read_date_part(text, &value)) return false;
    *day = value;
    return true;
}

void format_date(int day, char (&out)[DATE_TEXT_SIZE])
{
    if (day < 0 || day > LAST_DATE_DAY) {
        out[0] = '\0';
        return;
    }
    const year_month_day date{sys_days{std::chrono::days{day}}};
    // The remainders change nothing (the year has four digits, month and day two) but tell the compiler so.
    std::snprintf(out, DATE_TEXT_SIZE, "%04u-%02u-%02u", static_cast<unsigned>(static_cast<int>(date.year())) % 10000u,
                  static_cast<unsigned>(date.month()) % 100u, static_cast<unsigned>(date.day()) % 100u);
}

std::uint32_t daily_rand_state(int day)
{
    std::uint32_t x = static_cast<std::uint32_t>(day) * 0x9E3779B9u + 0x56584D32u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

}  // namespace vexmoor
