// page.cpp -- the page's HTML and its style: the game's black, its logo and the logo's chrome blue and
// fire gold; on a phone's width the table folds its play time, date and recording under the name, so
// that it fits without scrolling sideways.
#include "server/page.h"

#include "server/daily_dates.h"

#include <ctime>

#include "server/recording_facts.h"

namespace vexmoor::scores {

namespace {

// Builds the hall of fame's HTML as one string, from fixed pieces of markup and from rows the
// caller has already gathered; nothing here reads the database. render_page and
// render_unavailable_page start with HEAD, which opens html, body and main, and end with TAIL,
// which closes them, so what goes between must be whole blocks. The append helpers write to the
// end of that one string, so the order of the calls is the order on the page. Both kinds of table
// share append_row, and RowLinks carries down to it what its links depend on. Player names and
// verdict texts pass through escape_html on their way in, while numbers and formatted dates go in
// as they are.
constexpr const char HEAD[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Vexmoor II - Hall of fame</title>
<link rel="icon" href="/logo.png">
<style>
:root { color-scheme: dark; }
body { margin: 0; background: #000; color: #cfe6ff; font: 16px/1.45 "DejaVu Sans", Verdana, sans-serif; }
main { max-width: 56rem; margin: 0 auto; padding: 1rem; }
header { text-align: center; }
header img { width: min(100%, 480px); height: auto; image-rendering: pixelated; }
h1 { margin: .2rem 0 0; font-size: 1.5rem; letter-spacing: .3em; text-transform: uppercase; color: #ffb838;
     text-shadow: 0 0 12px #8a2fd0; }
h2 { color: #e6f7ff; border-bottom: 2px solid #1f3899; padding-bottom: .2rem; font-size: 1.2rem; }
p.lead { color: #9fb4d8; }
a { color: #ffc85a; }
code { overflow-wrap: anywhere; }
.verdict { padding: .7rem 1rem; border-radius: 6px; font-weight: bold; }
.verdict.stored { background: #11331a; border: 2px solid #3fcf6a; color: #c9ffd8; }
.verdict.refused { background: #3a0d0d; border: 2px solid #ff5a3a; color: #ffd9cf; }
form { display: grid; gap: .7rem; background: #0b0f24; border: 1px solid #1f3899; border-radius: 6px; padding: 1rem; }
label { display: grid; gap: .2rem; min-width: 0; }
input { font: inherit; padding: .4rem; background: #000; color: #e6f7ff; border: 1px solid #3557c9; border-radius: 4px;
        width: 100%; min-width: 0; box-sizing: border-box; }
button { font: inherit; font-weight: bold; padding: .6rem; background: linear-gradient(#ffd27a, #c8501a); color: #1a0520;
         border: 0; border-radius: 4px; cursor: pointer; }
table { width: 100%; border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: .35rem .6rem; text-align: left; white-space: nowrap; }
th { color: #ffb838; border-bottom: 1px solid #3557c9; }
tbody tr:nth-child(odd) { background: #0b0f24; }
td.num { text-align: right; }
td.name { white-space: normal; overflow-wrap: anywhere; width: 100%; }
.folded { display: none; }
.unavailable { padding: .7rem 1rem; border-radius: 6px; background: #2a1f05; border: 2px solid #ffb838; color: #ffe9b8; }
section.daily { background: #0b0f24; border: 2px solid #ffb838; border-radius: 6px; padding: 0 1rem 1rem; }
section.daily h2 { border-bottom-color: #ffb838; }
nav.days { display: flex; flex-wrap: wrap; gap: .4rem .9rem; margin-top: .8rem; }
nav.days a[aria-current] { color: #e6f7ff; font-weight: bold; text-decoration: none; }
section.watch { text-align: center; }
section.watch video { display: block; width: 100%; height: auto; margin: 0 auto; background: #000; image-rendering: pixelated; }
a.watch { font-weight: bold; }
@media (min-width: 40rem) { form { grid-template-columns: 1fr 1fr auto; align-items: end; } }
@media (max-width: 36rem) {
  main { padding: .5rem; }
  th, td { padding: .3rem .35rem; }
  .wide { display: none; }
  .folded { display: block; font-size: .85rem; color: #9fb4d8; }
}
</style>
</head>
<body>
<main>
<header>
<img src="/logo.png" alt="Vexmoor II" width="320" height="128">
<h1>Hall of fame</h1>
<p class="lead">Every score here counts because the server played its recording again and got the same game.
That proves only what a recording can prove: that its controls, pressed at those moments, make that game, not who
or what pressed them.</p>
</header>
)";

// Stops inside the input tag, before its closing bracket, so that append_form can add a value
// attribute; FORM_END begins with that bracket. The maxlength of 20 repeats MAX_NAME_CHARACTERS
// and must change with it; it is only the browser's limit, and check_player_name counts for
// itself. The multipart encoding is needed for the file's bytes to be sent, not just its name.
constexpr const char FORM_START[] = R"(<section>
<h2>Submit a game</h2>
<form method="post" action="/submit" enctype="multipart/form-data">
<label>Your name <input name="name" maxlength="20" required autocomplete="nickname")";

constexpr const char FORM_END[] = R"(></label>
<label>The recording (.vxr) <input type="file" name="replay" accept=".vxr" required></label>
<button type="submit">Submit</button>
</form>
<p class="lead">Your recordings: the installed game keeps your last game as
<code>~/.local/share/vexmoor/<wbr>replays/last.vxr</code> and your best ones as <code>best-1.vxr</code> to
<code>best-10.vxr</code> beside it; a game built from source (<code>./play.sh</code> or <code>build/vexmoor</code>)
keeps them in <code>replays/</code> in the folder you started it from. Only finished games of this version of the game
count, without <code>-cheat</code>.</p>
</section>
)";

constexpr const char UNAVAILABLE[] =
    "<section><p class=\"unavailable\" role=\"alert\">The hall of fame is unavailable for now: its scores "
    "cannot be read. Please try again in a few minutes.</p></section>\n";

constexpr const char TAIL[] = "</main>\n</body>\n</html>\n";

// What a row links to: its recording, and its video when it is made.
struct RowLinks {
    // Both members are references, so a RowLinks must not outlive the objects it was made from;
    // render_page makes one for the length of its own call.
    const PageVideos& videos;
    const DailyBoard& daily;
};

// Writes the play time, date and links twice: folded under the name, and again in the "wide"
// cells. The style shows one set or the other by the screen's width, so a change to one usually
// belongs in the other too. The six cells must match the six headings written by append_table and
// append_daily.
void append_row(std::string& html, std::int64_t rank, const ScoreRow& r, const RowLinks& links)
{
    const std::string id = std::to_string(r.id), time = play_time(r.ticks, r.width), date = utc_date(r.submitted_ms);
    std::string link = "<a href=\"/api/v1/scores/" + id + "/replay\" download=\"vexmoor-" + id + ".vxr\">vexmoor-" + id +
                       ".vxr</a>";
    // The address holds a bare & when it carries a date, so it is escaped here to stand in the
    // attribute; watch_link itself returns it unescaped.
    if (links.videos.made.contains(r.id))
        link += " &middot; <a class=\"watch\" href=\"" + escape_html(watch_link(r.id, links.daily)) + "\">Watch</a>";
    // The folded line has little room: the first 10 characters of "2024-05-01 13:45 UTC" keep only
    // "2024-05-01".
    html += "<tr><td class=\"num\">" + std::to_string(rank) + "</td><td class=\"name\">" + escape_html(r.name) +
            "<span class=\"folded\">" + time + " &middot; " + date.substr(0, 10) + " &middot; " + link +
            "</span></td><td class=\"num\">" + std::to_string(r.score) + "</td><td class=\"num wide\">" + time +
            "</td><td class=\"wide\">" + date + "</td><td class=\"wide\">" + link + "</td></tr>\n";
}

void append_table(std::string& html, const SizeTable& table, const RowLinks& links)
{
    html += "<section>\n<h2>" + std::to_string(table.size.width) + " &times; " + std::to_string(table.size.height) +
            "</h2>\n<table>\n<thead><tr><th>Rank</th><th>Name</th><th>Score</th>"
            "<th class=\"wide\">Play time</th><th class=\"wide\">Date</th><th class=\"wide\">Recording</th></tr></thead>\n"
            "<tbody>\n";
    // The rank is just the row's place in the list, so the rows must come best first, and two
    // equal scores still get different ranks.
    std::int64_t rank = 0;
    for (const ScoreRow& row : table.rows) append_row(html, ++rank, row, links);
    html += "</tbody>\n</table>\n</section>\n";
}

void append_verdict(std::string& html, const PageVerdict& verdict)
{
    // "stored" and "refused" are also class names in HEAD's style and must stay the same in both
    // places.
    if (verdict.shown)
        html += std::string("<p class=\"verdict ") + (verdict.stored ? "stored" : "refused") + "\" role=\"status\">" +
                escape_html(verdict.text) + "</p>\n";
}

// The form, with the name typed for a refused submission filled in again.
void append_form(std::string& html, const PageVerdict& verdict)
{
    html += FORM_START;
    // The leading space parts the attribute from the one that ends FORM_START. Escaping turns a
    // quote in the name into a reference, so the name cannot end the attribute early. Only the
    // name comes back: a browser does not let a page fill in a file field.
    if (verdict.shown && !verdict.stored && !verdict.name.empty()) html += " value=\"" + escape_html(verdict.name) + "\"";
    html += FORM_END;
}

// What the daily section says of its date: when the next daily game begins, and whether this date's
// games are still taken (on its day and the day after, in UTC).
std::string daily_lead(const DailyBoard& d)
{
    const std::string next = "The next daily game begins in " + time_left(d.seconds_left) + " (at 00:00 UTC).";
    // Days are whole numbers, so the tests sort them by distance from today, and what falls
    // through is older than yesterday. With today at 20000, 19999 is taken until midnight, 20001
    // has not come yet and 19998 is closed.
    if (d.day == d.today)
        return "Everyone plays the same world today: press D on the game's title screen. Its games are taken "
               "until the end of tomorrow (UTC). " + next;
    if (d.day == d.today - 1) return "This day's games are taken until 00:00 UTC. " + next;
    if (d.day > d.today) return "This day has not come yet. " + next;
    return "This day's games are no longer taken. " + next;
}

void append_daily(std::string& html, const DailyBoard& d, const RowLinks& links)
{
    const std::string date = date_text(d.day);
    html += "<section class=\"daily\">\n<h2>Daily game of " + date + " at " + std::to_string(d.size.width) +
            " &times; " + std::to_string(d.size.height) + "</h2>\n<p class=\"lead\">" + escape_html(daily_lead(d)) +
            "</p>\n";
    // A day with no rows keeps its heading, its lead and the links to the other days; only the
    // table gives way to a sentence.
    if (d.rows.empty()) {
        html += "<p>No score yet for this day.</p>\n";
    } else {
        html += "<table>\n<thead><tr><th>Rank</th><th>Name</th><th>Score</th><th class=\"wide\">Play time</th>"
                "<th class=\"wide\">Date</th><th class=\"wide\">Recording</th></tr></thead>\n<tbody>\n";
        std::int64_t rank = 0;
        for (const ScoreRow& row : d.rows) append_row(html, ++rank, row, links);
        html += "</tbody>\n</table>\n";
    }
    html += "<nav class=\"days\" aria-label=\"The last seven days\">";
    // Goes back from today, not from the day shown, so an older day shown above has no marked link
    // in the list. The second test stops at day 0, 1970-01-01: with today at 3 the links are 3, 2,
    // 1 and 0.
    for (int day = d.today; day > d.today - 7 && day >= 0; day--) {
        const std::string text = date_text(day);
        html += "<a href=\"/?date=" + text + "\"" + (day == d.day ? " aria-current=\"page\"" : "") + ">" +
                (day == d.today ? "Today, " + text : text) + "</a>";
    }
    html += "</nav>\n</section>\n";
}

// The video of the game asked for, playing in the page by the browser's own controls (no script).
void append_watch(std::string& html, const WatchView& w)
{
    // The id is the target of the #watch that ends each watch_link, which makes the browser scroll
    // to this section.
    html += "<section class=\"watch\" id=\"watch\">\n";
    // Must come before any use of w.row, which describes a game only when one was found. Each
    // early return closes the section itself.
    if (!w.found) {
        html += "<h2>Watch</h2>\n<p class=\"lead\">There is no such score.</p>\n</section>\n";
        return;
    }
    const ScoreRow& r = w.row;
    const std::string id = std::to_string(r.id), size = std::to_string(r.width) + " &times; " + std::to_string(r.height);
    html += "<h2>Watch " + escape_html(r.name) + ": " + std::to_string(r.score) + " points at " + size +
            (r.daily_day != NOT_DAILY_GAME ? " in the daily game of " + date_text(r.daily_day) : "") + "</h2>\n";
    if (!w.has_video) {
        html += "<p class=\"lead\">No video of this game yet: the server makes one in the background for every game "
                "that enters the first 10 places of its table.</p>\n</section>\n";
        return;
    }
    const std::string src = "/api/v1/scores/" + id + "/video";
    // The width and height give the browser the picture's shape before the video has loaded, so
    // the page does not jump; the style then stretches it to the column.
    html += "<video controls autoplay preload=\"auto\" width=\"" + std::to_string(r.width) + "\" height=\"" +
            std::to_string(r.height) + "\" src=\"" + src + "\">Your browser does not play WebM videos: <a href=\"" + src +
            "\">download the video</a>.</video>\n<p class=\"lead\">The server made this video by playing the recording "
            "again with the game, its pictures and its sound. Like the score, it shows only what the recording proves: "
            "which controls were pressed when, not who or what pressed them. <a href=\"/api/v1/scores/" + id +
            "/replay\" download=\"vexmoor-" + id + ".vxr\">The recording</a> plays it in the game itself.</p>\n</section>\n";
}

}  // namespace

// Keeps the reader on the daily table being looked at: id 7 gives "/?watch=7#watch" on today's
// table or with no daily table, and "/?date=DATE&watch=7#watch" on another day's. The fragment has
// to come last, since a browser does not send what follows the # to the server.
std::string watch_link(std::int64_t id, const DailyBoard& daily)
{
    const std::string date = daily.shown && daily.day != daily.today ? "date=" + date_text(daily.day) + "&" : "";
    return "/?" + date + "watch=" + std::to_string(id) + "#watch";
}

std::string time_left(int seconds)
{
    // Adding 59 before the whole-number division rounds up: 61 seconds give 120 / 60 = 2 minutes.
    // Zero and negative spans take the first branch and give 1.
    const int minutes = seconds <= 60 ? 1 : (seconds + 59) / 60;
    const int hours = minutes / 60, rest = minutes % 60;
    if (hours == 0) return std::to_string(rest) + " min";
    // Minutes are padded only after an hour: 11041 seconds round up to 185 minutes, written "3 h
    // 05 min", while 5 minutes alone stay "5 min".
    return std::to_string(hours) + " h " + (rest < 10 ? "0" : "") + std::to_string(rest) + " min";
}

// Works in one pass over the input, so the & of a reference it has just written is not escaped
// again. Calling it twice on the same text would do that, turning "&lt;" into "&amp;lt;". The
// bytes of multi-byte UTF-8 characters never equal one of these five and pass through unchanged.
std::string escape_html(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The tick's length depends on the width: at 640 pixels it is 6400 / 640 = 10 ms, so 12345 ticks
// are 123450 ms, cut to 123 seconds and shown as "2:03". Minutes are not split into hours: 3700
// seconds show as "61:40".
std::string play_time(std::int64_t ticks, int width)
{
    const std::int64_t seconds = play_time_ms(ticks, width) / 1000;
    const std::int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

std::string utc_date(std::int64_t ms)
{
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    // gmtime_r fills the caller's own tm, where gmtime would use a buffer shared by the whole
    // process, which another thread could overwrite before strftime reads it.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &tm);
    return text;
}

std::string render_page(const std::vector<SizeTable>& tables, const PageVerdict& verdict, const DailyBoard& daily,
                        const PageVideos& videos)
{
    const RowLinks links{videos, daily};
    std::string html = HEAD;
    append_verdict(html, verdict);
    if (videos.watch.shown) append_watch(html, videos.watch);
    if (daily.shown) append_daily(html, daily, links);
    append_form(html, verdict);
    // Looks at the all-time tables alone, whatever the daily section shows above. The loop below
    // then has nothing to add.
    if (tables.empty()) html += "<section><h2>No scores yet</h2><p class=\"lead\">Be the first.</p></section>\n";
    for (const SizeTable& table : tables) append_table(html, table, links);
    html += TAIL;
    return html;
}

// Shares HEAD and TAIL with render_page, so the style and the logo stay the same. As there is no
// form, a refused name is not offered again; the verdict's text is all that is shown of the
// submission.
std::string render_unavailable_page(const PageVerdict& verdict)
{
    std::string html = HEAD;
    append_verdict(html, verdict);
    html += UNAVAILABLE;
    html += TAIL;
    return html;
}

}  // namespace vexmoor::scores
