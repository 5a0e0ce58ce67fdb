// page.h -- the hall of fame as a web page: a daily game's table first, one all-time table per screen
// size, the form that submits a recording without any script, and the verdict of the last submission. Every text that came from outside is
// escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/score_store.h"

namespace vexmoor::scores {

struct SizeTable {
    ScreenSize size;
    std::vector<ScoreRow> rows;  // best first
};

// What the page says about the submission it answers; nothing when it answers no submission.
struct PageVerdict {
    bool shown = false;
    bool stored = false;
    std::string text;  // the reason, or what was stored
    std::string name;  // the name typed: a refused submission's form shows it again
};

// The daily table the page shows first: one date's daily game at one screen size, with links to the seven
// days up to today.
struct DailyBoard {
    bool shown = false;
    int day = 0;            // the date shown (days since 1970-01-01 in UTC)
    int today = 0;          // the server's today
    int seconds_left = 0;   // until the next day in UTC, when the next daily game begins
    ScreenSize size{640, 480};
    std::vector<ScoreRow> rows;  // best first
};

// The game the page plays above its tables when asked (/?watch=ID).
struct WatchView {
    bool shown = false;      // the page was asked to play a game
    bool found = false;      // there is such a score
    bool has_video = false;  // and its video is made
    ScoreRow row;
};

// What the page shows besides its tables: the rows whose video is made (they get a "Watch" link), and the
// game it plays.
struct PageVideos {
    std::unordered_set<std::int64_t> made;
    WatchView watch;
};

// The whole page: the verdict, the game being watched, the daily table, the form, then a table per size
// in the order given ("No scores yet" when there is none).
std::string render_page(const std::vector<SizeTable>& tables, const PageVerdict& verdict,
                        const DailyBoard& daily = DailyBoard{}, const PageVideos& videos = PageVideos{});

// Where a row's "Watch" link leads: the page playing its video (on the daily date shown, when not today's).
std::string watch_link(std::int64_t id, const DailyBoard& daily);

// "3 h 05 min" for a span of seconds (rounded up to the minute; "1 min" at the least).
std::string time_left(int seconds);

// The page when the scores cannot be read: it says the hall of fame is unavailable for now (served with
// 503), with the verdict when there is one, and neither tables nor the form.
std::string render_unavailable_page(const PageVerdict& verdict);

// The text with &, <, >, " and ' written as HTML character references.
std::string escape_html(std::string_view text);

// How long a game of `ticks` world ticks at `width` pixels wide was played: "m:ss".
std::string play_time(std::int64_t ticks, int width);

// A time stamp (milliseconds since 1970) as "YYYY-MM-DD HH:MM UTC".
std::string utc_date(std::int64_t ms);

}  // namespace vexmoor::scores
