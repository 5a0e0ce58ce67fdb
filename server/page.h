// page.h -- the hall of fame as a web page: one table per screen size, the form that submits a recording
// without any script, and the verdict of the last submission. Every text that came from outside is
// escaped.
#pragma once

#include <string>
#include <string_view>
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

// The whole page: the verdict, the form, then a table per size in the order given ("No scores yet" when
// there is none).
std::string render_page(const std::vector<SizeTable>& tables, const PageVerdict& verdict);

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
