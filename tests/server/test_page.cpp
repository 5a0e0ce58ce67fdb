// test_page.cpp -- the web page: names from players never become markup, each screen size gets its
// table in rank order with play time, date and a link to the recording, the verdict shows, and the page
// has the form that works without scripts.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "server/page.h"

namespace vexmoor::scores {
namespace {

TEST(PageTest, EscapesEveryCharacterThatMakesMarkup)
{
    // The & of an entity already in the text is escaped again, so &amp; becomes &amp;amp; and the
    // reader sees what was typed.
    EXPECT_EQ(escape_html("<a href=\"x\" onclick='y'>&amp;</a>"),
              "&lt;a href=&quot;x&quot; onclick=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    EXPECT_EQ(escape_html("Zoë 🚀 plain"), "Zoë 🚀 plain");
}

TEST(PageTest, ShowsPlayTimeAtTheWidthsPace)
{
    // A tick lasts 6400 / width whole milliseconds and the shown seconds are rounded down. At 640
    // wide, 833 ticks of 10 ms are 8.33 s, shown as 0:08; at 1920 wide a tick is 3 ms, not 3.33,
    // so 60000 ticks give 3:00.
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
    // The time is in milliseconds since 1970; the 20 seconds past 22:13 are dropped.
    EXPECT_EQ(utc_date(1700000000000), "2023-11-14 22:13 UTC");
}

TEST(PageTest, HasATablePerSizeWithEscapedNamesAndTheVerdict)
{
    // Rows are given in rank order. The first one's id, 7, returns in its replay link, and its
    // 6000 ticks at 640 wide as 1:00.
    const std::vector<SizeTable> tables = {
        {{640, 480}, {{7, "<script>alert(1)</script>", 900, 6000, 640, 480, 0}, {3, "Bob", 100, 833, 640, 480, 0}}},
        {{800, 600}, {{5, "O'Brien & \"Co\"", 50, 2077, 800, 600, 0}}},
    };
    const std::string html = render_page(tables, PageVerdict{true, false, "Refused: <b>bad</b>."});
    EXPECT_EQ(html.find("<script>"), std::string::npos) << "a name became markup";
    EXPECT_EQ(html.find("<b>bad"), std::string::npos) << "the verdict became markup";
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("O&#39;Brien &amp; &quot;Co&quot;"), std::string::npos);
    EXPECT_NE(html.find("class=\"verdict refused\""), std::string::npos);
    // Both are asserted to be found before they are compared, since npos is the largest value and
    // would pass as a later position.
    const std::size_t first = html.find("640 &times; 480"), second = html.find("800 &times; 600");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(html.find("&lt;script"), html.find(">Bob<")) << "rank order";
    EXPECT_NE(html.find("href=\"/api/v1/scores/7/replay\""), std::string::npos);
    EXPECT_NE(html.find(">1:00<"), std::string::npos);
    EXPECT_NE(html.find("enctype=\"multipart/form-data\""), std::string::npos);
    EXPECT_NE(html.find("name=\"replay\""), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
    // The open quote lets the search match every class that begins with verdict, so a default
    // PageVerdict must show none.
    EXPECT_EQ(render_page({}, PageVerdict{}).find("class=\"verdict"), std::string::npos);
}

}  // namespace
}  // namespace vexmoor::scores
