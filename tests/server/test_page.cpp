// test_page.cpp -- the web page: names from players never become markup, each screen size gets its
// table in rank order with play time, date and a link to the recording, the verdict shows, and the page
// has the form that works without scripts.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "server/page.h"
#include "server/verdict_cookie.h"

namespace vexmoor::scores {
namespace {

TEST(PageTest, EscapesEveryCharacterThatMakesMarkup)
{
    // The ampersand of an entity already in the input is escaped again, so a name typed with an
    // entity shows on the page as it was typed, not as the character it stands for.
    EXPECT_EQ(escape_html("<a href=\"x\" onclick='y'>&amp;</a>"),
              "&lt;a href=&quot;x&quot; onclick=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    // Bytes outside ASCII must pass unchanged. Escaping works on the markup characters only, and
    // touching single bytes of a UTF-8 sequence would break the letter or the emoji.
    EXPECT_EQ(escape_html("Zoë 🚀 plain"), "Zoë 🚀 plain");
}

TEST(PageTest, ShowsPlayTimeAtTheWidthsPace)
{
    // A tick lasts longer on a narrow field, so the same count gives different times: 10 ms at
    // 640, 8 ms at 800, 3 ms at 1920. Part seconds are dropped, not rounded: 2077 ticks at 800 are
    // 16616 ms and show as 0:16.
    const struct {
        std::int64_t ticks;
        int width;
        const char* shown;
    } cases[] = {
        {0, 640, "0:00"}, {833, 640, "0:08"}, {6000, 640, "1:00"}, {2077, 800, "0:16"}, {60000, 1920, "3:00"},
        {100, 8000, "0:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(play_time(c.ticks, c.width), c.shown) << c.ticks << " at " << c.width;
    EXPECT_EQ(utc_date(0), "1970-01-01 00:00 UTC");
    // The argument is in milliseconds since 1970. This moment is 22:13:20, and the seconds are
    // left out of the text.
    EXPECT_EQ(utc_date(1700000000000), "2023-11-14 22:13 UTC");
}

TEST(PageTest, HasATablePerSizeWithEscapedNamesAndTheVerdict)
{
    // Rows are filled by position: id, name, score, ticks, width, height and so on. A new or moved
    // field in the row type shifts these values, and the checks on the link (7) and the play time
    // (6000 ticks at 640 make 1:00) depend on them.
    const std::vector<SizeTable> tables = {
        {{640, 480}, {{7, "<script>alert(1)</script>", 900, 6000, 640, 480, 0}, {3, "Bob", 100, 833, 640, 480, 0}}},
        {{800, 600}, {{5, "O'Brien & \"Co\"", 50, 2077, 800, 600, 0}}},
    };
    const std::string html = render_page(tables, PageVerdict{true, false, "Refused: <b>bad</b>.", ""});
    // This holds only while the page itself has no bare script tag of its own. The search for the
    // escaped form further down shows that the name was written out and not just dropped.
    EXPECT_EQ(html.find("<script>"), std::string::npos) << "a name became markup";
    EXPECT_EQ(html.find("<b>bad"), std::string::npos) << "the verdict became markup";
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("O&#39;Brien &amp; &quot;Co&quot;"), std::string::npos);
    EXPECT_NE(html.find("class=\"verdict refused\""), std::string::npos);
    const std::size_t first = html.find("640 &times; 480"), second = html.find("800 &times; 600");
    // A failed find gives npos, the largest size_t, which would count as later than any real
    // position. Both headings must therefore be found before their order means anything, and
    // ASSERT stops the test if one is missing.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(html.find("&lt;script"), html.find(">Bob<")) << "rank order";
    EXPECT_NE(html.find("href=\"/api/v1/scores/7/replay\""), std::string::npos);
    EXPECT_NE(html.find(">1:00<"), std::string::npos);
    EXPECT_NE(html.find("enctype=\"multipart/form-data\""), std::string::npos);
    EXPECT_NE(html.find("name=\"replay\""), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    // The search text leaves out the closing quote, so it matches the verdict box with or without
    // a second class such as refused. A default verdict must produce neither.
    EXPECT_EQ(render_page({}, PageVerdict{}).find("class=\"verdict"), std::string::npos);
}

// The daily table comes first, above the form and the all-time tables: its date, its rows escaped in rank
// order, when the next daily game begins, and links to the seven days up to today, the shown one marked.
TEST(PageTest, ShowsTheDailyTableFirstWithTheTimeLeftAndTheLastSevenDays)
{
    // Days are counted from 1970-01-01. This one is the day after a leap day, so the seven links
    // below have to cross 29 February correctly.
    constexpr int TODAY = 21244;  // 2028-03-01
    DailyBoard daily;
    daily.shown = true;
    daily.day = TODAY;
    daily.today = TODAY;
    // 3 h 04 min 30 s. The half minute is there on purpose: the page must round up and say 3 h 05
    // min.
    daily.seconds_left = 3 * 3600 + 4 * 60 + 30;
    // The eighth value of a row is its day. The all-time row below leaves it at its default.
    daily.rows = {{9, "<i>Leap</i>", 700, 6000, 640, 480, 0, TODAY}, {4, "Ann", 300, 833, 640, 480, 0, TODAY}};
    const std::vector<SizeTable> tables = {{{640, 480}, {{2, "All-time", 999, 6000, 640, 480, 0}}}};
    const std::string html = render_page(tables, PageVerdict{}, daily);
    const std::size_t heading = html.find("Daily game of 2028-03-01 at 640 &times; 480");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_LT(heading, html.find("<form")) << "the daily table first";
    EXPECT_LT(heading, html.find(">All-time<"));
    EXPECT_EQ(html.find("<i>Leap"), std::string::npos) << "a name became markup";
    EXPECT_LT(html.find("&lt;i&gt;Leap"), html.find(">Ann<"));
    EXPECT_NE(html.find("The next daily game begins in 3 h 05 min (at 00:00 UTC)."), std::string::npos);
    EXPECT_NE(html.find("press D on the game"), std::string::npos);
    // Today and the six days before it: 21244 back to 21238. The loop checks that each link is
    // there, not the order they come in.
    for (const char* day : {"2028-03-01", "2028-02-29", "2028-02-28", "2028-02-27", "2028-02-26", "2028-02-25", "2028-02-24"})
        EXPECT_NE(html.find(std::string("href=\"/?date=") + day + "\""), std::string::npos) << day;
    EXPECT_EQ(html.find("href=\"/?date=2028-02-23\""), std::string::npos) << "seven days, no more";
    EXPECT_NE(html.find("href=\"/?date=2028-03-01\" aria-current=\"page\">Today, 2028-03-01<"), std::string::npos);

    // The board is reused, so today and the seconds left stay as set above and only the shown day
    // moves, to 21243. The rows are cleared to bring out the text for a day with no score.
    daily.day = TODAY - 1;  // yesterday's, still taken; then an old day's, and an empty one
    daily.rows.clear();
    const std::string yesterday = render_page({}, PageVerdict{}, daily);
    EXPECT_NE(yesterday.find("Daily game of 2028-02-29"), std::string::npos);
    EXPECT_NE(yesterday.find("taken until 00:00 UTC"), std::string::npos);
    EXPECT_NE(yesterday.find("No score yet for this day"), std::string::npos);
    EXPECT_NE(yesterday.find("href=\"/?date=2028-02-29\" aria-current=\"page\""), std::string::npos);
    // Day 21214 is well outside the seven linked days, yet it still gets a page, now with the text
    // that its games are no longer taken.
    daily.day = TODAY - 30;
    EXPECT_NE(render_page({}, PageVerdict{}, daily).find("no longer taken"), std::string::npos);
    EXPECT_EQ(render_page({}, PageVerdict{}).find("Daily game of"), std::string::npos) << "none unless asked";
}

// Seconds are rounded up to a whole minute, so the page does not say 0 min while time is left: 1 s
// and 59 s both give 1 min, and 3601 s give 1 h 01 min. Minutes get two digits only after an hour
// part, which is left out below one hour.
TEST(PageTest, TellsTheTimeLeftInHoursAndMinutes)
{
    const std::pair<int, const char*> cases[] = {{86400, "24 h 00 min"}, {3600, "1 h 00 min"}, {3601, "1 h 01 min"},
                                                 {59, "1 min"},        {1, "1 min"},           {600, "10 min"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(time_left(seconds), text) << seconds;
}

}  // namespace
}  // namespace vexmoor::scores

namespace vexmoor::scores {
namespace {

TEST(PageTest, KeepsTheNameOfARefusedSubmissionAndSaysWhereRecordingsAre)
{
    // The search covers the whole run of attributes, so a change of their order or of the length
    // limit in the form fails here too. The value sits inside double quotes, which is why the
    // quotes in the name must be escaped as well.
    const std::string refused = render_page({}, PageVerdict{true, false, "Refused: -cheat.", "Ann \"<b>\""});
    EXPECT_NE(refused.find("name=\"name\" maxlength=\"20\" required autocomplete=\"nickname\" value=\"Ann &quot;&lt;b&gt;&quot;\""),
              std::string::npos);
    // The verdict still carries the name here. The stored flag alone decides that the form is not
    // filled with it.
    const std::string stored = render_page({}, PageVerdict{true, true, "Stored.", "Ann"});
    EXPECT_EQ(stored.find("value=\"Ann\""), std::string::npos) << "a stored game's form starts empty";
    EXPECT_NE(stored.find("~/.local/share/vexmoor/<wbr>replays/last.vxr"), std::string::npos) << "a phone breaks it at the folder";
    EXPECT_NE(stored.find("<code>replays/</code> in the folder you started it from"), std::string::npos);
}

TEST(PageTest, SaysTheHallOfFameIsUnavailableInsteadOfEmpty)
{
    // This page takes no tables, only the verdict, so a submission refused during the outage still
    // gets its answer, escaped as on the normal page.
    const std::string html = render_unavailable_page(PageVerdict{true, false, "Refused: <i>down</i>.", ""});
    EXPECT_NE(html.find("The hall of fame is unavailable for now"), std::string::npos);
    EXPECT_EQ(html.find("No scores yet"), std::string::npos);
    EXPECT_EQ(html.find("<form"), std::string::npos) << "a form that could only fail";
    EXPECT_NE(html.find("Refused: &lt;i&gt;down&lt;/i&gt;."), std::string::npos);
    EXPECT_EQ(render_unavailable_page(PageVerdict{}).find("class=\"verdict"), std::string::npos);
    // The counterpart: a normal page with no tables does say that there are no scores, so the two
    // states stay distinct for the reader.
    EXPECT_NE(render_page({}, PageVerdict{}).find("No scores yet"), std::string::npos);
}

TEST(VerdictCookie, CarriesTheVerdictAcrossTheRedirectOnce)
{
    // The second name holds a semicolon, quotes, an equals sign and a line break, which would end
    // or split a cookie if written raw. The third case has an empty name, which must survive the
    // trip as empty.
    const PageVerdict cases[] = {
        {true, true, "Stored: Ann is number 1 at 640 x 480 with 120 points.", "Ann"},
        {true, false, "Refused: the game was played with -cheat, which is never ranked.", "Zoë; \"x\"=\r\n🚀"},
        {true, false, "Refused: the name is empty.", ""},
    };
    for (const PageVerdict& sent : cases) {
        const std::string cookie = verdict_cookie(sent);
        // The first forbidden character after the equals sign must be the first space of the whole
        // cookie, the one before its attributes. A semicolon is not in this set; one left raw
        // would cut the value short below and make the texts differ.
        EXPECT_EQ(cookie.find_first_of(" \",\\\r\n", cookie.find('=')), cookie.find(' '))
            << "nothing of the texts may end the cookie: " << cookie;
        EXPECT_NE(cookie.find("HttpOnly; SameSite=Strict"), std::string::npos);
        // A browser sends back only the name and value, without the attributes, so the rest is cut
        // off before reading.
        const std::string value = cookie.substr(0, cookie.find(';'));
        // The cookie must be found alone, after another one and before another one.
        for (const std::string& header : {value, "other=1; " + value, value + "; other=2"}) {
            const PageVerdict got = read_verdict_cookie(header);
            EXPECT_TRUE(got.shown) << header;
            EXPECT_EQ(got.stored, sent.stored);
            EXPECT_EQ(got.text, sent.text);
            EXPECT_EQ(got.name, sent.name);
        }
    }
    EXPECT_EQ(expired_verdict_cookie().find("Max-Age=0"), expired_verdict_cookie().find("Max-Age"));
    // Each of these must give a verdict that is not shown, rather than a half-read one. The last
    // has the right name only as the end of a longer one, so a plain substring search for the name
    // would wrongly accept it.
    for (const char* header : {"", "other=1", "vexmoor_verdict=", "vexmoor_verdict=X.41.41", "vexmoor_verdict=S.4.41",
                               "vexmoor_verdict=S.41.zz", "vexmoor_verdict=S.41.", "vexmoor_verdict=S41",
                               "xvexmoor_verdict=S.41.41"})
        EXPECT_FALSE(read_verdict_cookie(header).shown) << header;
}

// A row whose video is made gets a "Watch" link to the page's view (on the daily date shown, when not
// today's); the view plays the video in a <video> element with the browser's controls, names the game
// escaped, and says what it proves; without the video, or without the score, it says so.
TEST(PageTest, LinksTheVideosThatAreMadeAndPlaysTheOneAskedFor)
{
    const ScoreRow with{7, "<b>Ace</b>", 900, 6000, 640, 480, 0}, without{3, "Bob", 100, 833, 640, 480, 0};
    const std::vector<SizeTable> tables = {{{640, 480}, {with, without}}};
    PageVideos videos;
    // Holds score ids. Only row 7 is listed, so row 3 in the same table shows the case without a
    // link.
    videos.made = {7};
    const std::string plain = render_page(tables, PageVerdict{}, DailyBoard{}, videos);
    EXPECT_NE(plain.find("<a class=\"watch\" href=\"/?watch=7#watch\">Watch</a>"), std::string::npos);
    EXPECT_EQ(plain.find("watch=3"), std::string::npos) << "a row without a video has no link";
    EXPECT_EQ(plain.find("<video"), std::string::npos) << "no video unless one is asked for";
    EXPECT_NE(plain.find("proves only what a recording can prove"), std::string::npos);

    // The second flag says that the score exists and the third that its video does; the row
    // supplies the name, the points and the size. The two cases further down switch these flags
    // off one at a time.
    videos.watch = WatchView{true, true, true, with};
    const std::string watching = render_page(tables, PageVerdict{}, DailyBoard{}, videos);
    const std::size_t video = watching.find("<video controls autoplay preload=\"auto\" width=\"640\" height=\"480\" "
                                            "src=\"/api/v1/scores/7/video\">");
    ASSERT_NE(video, std::string::npos);
    EXPECT_LT(video, watching.find("<table")) << "the video above the tables";
    EXPECT_NE(watching.find("Watch &lt;b&gt;Ace&lt;/b&gt;: 900 points at 640 &times; 480"), std::string::npos);
    EXPECT_EQ(watching.find("<b>Ace"), std::string::npos) << "a name became markup";
    EXPECT_NE(watching.find("shows only what the recording proves"), std::string::npos);
    EXPECT_EQ(watching.find("<script"), std::string::npos);

    videos.watch = WatchView{true, true, false, without};
    const std::string waiting = render_page(tables, PageVerdict{}, DailyBoard{}, videos);
    EXPECT_NE(waiting.find("No video of this game yet"), std::string::npos);
    EXPECT_EQ(waiting.find("<video"), std::string::npos);
    // With no such score there is no row to describe, so the row is left empty and the page must
    // not depend on it.
    videos.watch = WatchView{true, false, false, {}};
    EXPECT_NE(render_page(tables, PageVerdict{}, DailyBoard{}, videos).find("There is no such score."), std::string::npos);

    DailyBoard daily;
    daily.shown = true;
    daily.today = 21244;
    daily.day = 21244;
    // When the shown day is today the link carries no date. One day back, 21243, it gains the date
    // of 2028-02-29 in front of the score id.
    EXPECT_EQ(watch_link(7, daily), "/?watch=7#watch");
    daily.day = 21243;
    EXPECT_EQ(watch_link(7, daily), "/?date=2028-02-29&watch=7#watch") << "the daily date shown stays";
}

}  // namespace
}  // namespace vexmoor::scores
