// page.cpp -- the page's HTML and its style: the game's black, its logo and the logo's chrome blue and
// fire gold; tables that scroll sideways on a phone instead of squeezing their columns.
#include "server/page.h"

#include <ctime>

#include "server/recording_facts.h"

namespace vexmoor::scores {

namespace {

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
code { white-space: nowrap; }
.verdict { padding: .7rem 1rem; border-radius: 6px; font-weight: bold; }
.verdict.stored { background: #11331a; border: 2px solid #3fcf6a; color: #c9ffd8; }
.verdict.refused { background: #3a0d0d; border: 2px solid #ff5a3a; color: #ffd9cf; }
form { display: grid; gap: .7rem; background: #0b0f24; border: 1px solid #1f3899; border-radius: 6px; padding: 1rem; }
label { display: grid; gap: .2rem; min-width: 0; }
input { font: inherit; padding: .4rem; background: #000; color: #e6f7ff; border: 1px solid #3557c9; border-radius: 4px;
        width: 100%; min-width: 0; box-sizing: border-box; }
button { font: inherit; font-weight: bold; padding: .6rem; background: linear-gradient(#ffd27a, #c8501a); color: #1a0520;
         border: 0; border-radius: 4px; cursor: pointer; }
.scroll { overflow-x: auto; }
table { width: 100%; border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: .35rem .6rem; text-align: left; white-space: nowrap; }
th { color: #ffb838; border-bottom: 1px solid #3557c9; }
tbody tr:nth-child(odd) { background: #0b0f24; }
td.num { text-align: right; }
td.name { white-space: normal; overflow-wrap: anywhere; }
@media (min-width: 40rem) { form { grid-template-columns: 1fr 1fr auto; align-items: end; } }
</style>
</head>
<body>
<main>
<header>
<img src="/logo.png" alt="Vexmoor II" width="320" height="128">
<h1>Hall of fame</h1>
<p class="lead">Every score here counts because the server played its recording again and got the same game.</p>
</header>
)";

constexpr const char FORM[] = R"(<section>
<h2>Submit a game</h2>
<form method="post" action="/submit" enctype="multipart/form-data">
<label>Your name <input name="name" maxlength="20" required autocomplete="nickname"></label>
<label>The recording (.vxr) <input type="file" name="replay" accept=".vxr" required></label>
<button type="submit">Submit</button>
</form>
<p class="lead">The game keeps the recording of your last game as <code>replays/last.vxr</code> and of your best ones as
<code>replays/best-1.vxr</code> and on. Only finished games of this version of the game count, without <code>-cheat</code>.</p>
</section>
)";

constexpr const char TAIL[] = "</main>\n</body>\n</html>\n";

void append_row(std::string& html, std::int64_t rank, const ScoreRow& r)
{
    const std::string id = std::to_string(r.id);
    html += "<tr><td class=\"num\">" + std::to_string(rank) + "</td><td class=\"name\">" + escape_html(r.name) +
            "</td><td class=\"num\">" + std::to_string(r.score) + "</td><td class=\"num\">" +
            play_time(r.ticks, r.width) + "</td><td>" + utc_date(r.submitted_ms) + "</td><td><a href=\"/api/v1/scores/" +
            id + "/replay\" download=\"vexmoor-" + id + ".vxr\">vexmoor-" + id + ".vxr</a></td></tr>\n";
}

void append_table(std::string& html, const SizeTable& table)
{
    html += "<section>\n<h2>" + std::to_string(table.size.width) + " &times; " + std::to_string(table.size.height) +
            "</h2>\n<div class=\"scroll\"><table>\n<thead><tr><th>Rank</th><th>Name</th><th>Score</th>"
            "<th>Play time</th><th>Date</th><th>Recording</th></tr></thead>\n<tbody>\n";
    std::int64_t rank = 0;
    for (const ScoreRow& row : table.rows) append_row(html, ++rank, row);
    html += "</tbody>\n</table></div>\n</section>\n";
}

}  // namespace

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
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &tm);
    return text;
}

std::string render_page(const std::vector<SizeTable>& tables, const PageVerdict& verdict)
{
    std::string html = HEAD;
    if (verdict.shown)
        html += std::string("<p class=\"verdict ") + (verdict.stored ? "stored" : "refused") + "\" role=\"status\">" +
                escape_html(verdict.text) + "</p>\n";
    html += FORM;
    if (tables.empty()) html += "<section><h2>No scores yet</h2><p class=\"lead\">Be the first.</p></section>\n";
    for (const SizeTable& table : tables) append_table(html, table);
    html += TAIL;
    return html;
}

}  // namespace vexmoor::scores
