// status_line.cpp -- the texts of a game frame: in the top-left corner score, nukes left and, once a second
// of play has passed, the screen-update strategy and the frame rate; the banner, which names a daily
// game's date.
#include <cstdio>

#include "game/status_line.h"

namespace vexmoor {

char status_line[STATUS_LINE_SIZE];

const char* method_status_name(AnimationMethod method)
{
    switch (method) {
    case METHOD_DOUBLE_BUFFERED: return "double buffered";
    case METHOD_PAGE_FLIPPING: return "page flipping";
    case METHOD_SYNCED_FLIPPING: return "synced flipping";
    case METHOD_TRIPLE_BUFFERED: return "triple buffered";
    case METHOD_DIRTY_RECTANGLES: return "dirty rectangles";
    }
    return "";
}

void format_status_line(int score, int nukes_left, AnimationMethod method, int frames_per_second)
{
    // snprintf stops at the end of the buffer and always terminates the text.
    if (frames_per_second != 0)
        std::snprintf(status_line, sizeof status_line, "Score: %d, Nukes left: %d - (%s, %d fps)", score,
                      nukes_left, method_status_name(method), frames_per_second);
    else
        std::snprintf(status_line, sizeof status_line, "Score: %d, Nukes left: %d", score, nukes_left);
}

const char* banner_text(int daily_day, char (&buffer)[BANNER_TEXT_SIZE])
{
    if (daily_day == NOT_DAILY) return "Welcome to Vexmoor II";
    char date[DATE_TEXT_SIZE];
    format_date(daily_day, date);
    std::snprintf(buffer, sizeof buffer, "Daily game of %s", date);
    return buffer;
}

}  // namespace vexmoor
