// test_frame_compose.cpp -- composing a game frame: the status line, what is drawn and recorded for the
// dirty-rectangle strategy, the page cycle of the flipping strategies, and a screen without trails.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/status_line.h"
#include "present/dirty_list.h"
#include "present/present.h"
#include "program/glow.h"
#include "program/startup.h"
#include "shell/shell.h"
#include "tests/present/memory_datafile.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

using test::MemoryDatafile;

// Same four fields as a recorded DirtyRect, but with a memberwise == so that whole vectors of
// rectangles can be compared in one expectation.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this operator through Rect's own namespace and uses it to print both sides of a
// failed comparison; without it a mismatch would show up as raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// An fps of 0 leaves out the bracket with the method and the rate; any other value in the table
// brings it in, even the negative one. The complete INT_MIN text would be 81 characters long, so
// the cut at 79 loses the closing "s)".
TEST(StatusLine, Texts)
{
    struct Case {
        int score, nukes;
        AnimationMethod method;
        int fps;
        const char* text;
    };
    const Case cases[] = {
        {12, 3, METHOD_DIRTY_RECTANGLES, 60, "Score: 12, Nukes left: 3 - (dirty rectangles, 60 fps)"},
        {12, 3, METHOD_DIRTY_RECTANGLES, 0, "Score: 12, Nukes left: 3"},
        {-300, 0, METHOD_DOUBLE_BUFFERED, 0, "Score: -300, Nukes left: 0"},
        {-5, 1, METHOD_DOUBLE_BUFFERED, 70, "Score: -5, Nukes left: 1 - (double buffered, 70 fps)"},
        {0, 2, METHOD_PAGE_FLIPPING, 1, "Score: 0, Nukes left: 2 - (page flipping, 1 fps)"},
        {7, 3, METHOD_SYNCED_FLIPPING, 35, "Score: 7, Nukes left: 3 - (synced flipping, 35 fps)"},
        {100, 3, METHOD_TRIPLE_BUFFERED, 59, "Score: 100, Nukes left: 3 - (triple buffered, 59 fps)"},
        // Far longer than any real game's text: cut to the 79 characters the buffer holds.
        {INT_MIN, INT_MIN, METHOD_DIRTY_RECTANGLES, INT_MIN,
         "Score: -2147483648, Nukes left: -2147483648 - (dirty rectangles, -2147483648 fp"},
    };
    for (const Case& c : cases) {
        // Filling the buffer with 'x' removes the previous case's text and its terminator, so a
        // formatter that forgot to write its own terminating zero would fail the string
        // comparison.
        std::memset(status_line, 'x', sizeof status_line);
        format_status_line(c.score, c.nukes, c.method, c.fps);
        EXPECT_STREQ(status_line, c.text);
    }
}

// The banner welcomes the player to an ordinary game and names the date of a daily one; every date's
// text fits the banner's 200-pixel rectangle.
TEST(Banner, NamesTheDailyGamesDate)
{
    struct Case {
        int daily_day;
        const char* text;
    };
    // Day numbers count from 1970-01-01, so 0 is a real date and must not be mistaken for
    // NOT_DAILY. 21243 is a leap day: 2028-01-01 is day 21184, and 59 days later comes 29
    // February.
    const Case cases[] = {
        {NOT_DAILY, "Welcome to Vexmoor II"},
        {20821, "Daily game of 2027-01-03"},
        {21243, "Daily game of 2028-02-29"},
        {0, "Daily game of 1970-01-01"},
        {LAST_DATE_DAY, "Daily game of 2149-06-06"},
    };
    for (const Case& c : cases) {
        char buffer[BANNER_TEXT_SIZE];
        // The text is read through the returned pointer and not from buffer, so the test does not
        // depend on whether an ordinary game's banner is written there.
        const char* text = banner_text(c.daily_day, buffer);
        EXPECT_STREQ(text, c.text);
        // Allegro's built-in font is 8 pixels wide, so the 24 characters of a daily text take 192
        // of the 200 pixels, which leaves room for just one more character.
        EXPECT_LE(text_length(font, text), 200) << text;
    }
}

// Composes real frames through present_frame and then inspects the bitmaps and the dirty list. The
// presenter works on globals, so SetUp gives each test a known state and TearDown puts it back.
// data_ is a member, so it is built before SetUp and outlives TearDown.
class FramePresenterTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_method_ = animation_method;
        // A new memory bitmap has undefined contents, and the tests take colour 0 to mean that
        // nothing was drawn. Both this buffer and the screen therefore have to be cleared before
        // the first frame.
        back_buffer = create_bitmap(SCREEN_W, SCREEN_H);
        clear_bitmap(back_buffer);
        clear_bitmap(screen);
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs;
        // Allegro's destroy_bitmap accepts a null pointer.
        ASSERT_TRUE(build_glow_sprite());
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        leave_whole_mode();
        current_page = 0;
        // At rate 0 the status line stays in its short form, which keeps the width of its
        // rectangle independent of the animation method.
        fps = 0;
        empty_scene();
    }
    void TearDown() override
    {
        destroy_bitmap(back_buffer);
        back_buffer = nullptr;
        destroy_bitmap(glow_sprite);
        glow_sprite = nullptr;
        animation_method = saved_method_;
        current_page = 0;
        clear_dirty_list(&dirty_list);
        clear_dirty_list(&last_dirty_list);
        leave_whole_mode();
    }

    // No ship, no aliens, no projectiles, every star a dot far off the screen.
    static void empty_scene()
    {
        for (ScrollStar& star : game.scroll_stars) star = ScrollStar{0, SCREEN_W / 2, -100, nullptr};
        // From frame 100 on the ship is a wreck and is not drawn, nor is its flame. Tests that
        // want a ship set OBJ_SHIP_STRAIGHT themselves.
        game.ship_frame = 100;
        game.thrusting = 0;
        game.active_aliens = 0;
        game.projectile_flags = 0;
        game.score = 0;
        game.nukes_left = 3;
    }

    // The list still holds the latest frame's rectangles after present_frame returns, and the next
    // frame starts it afresh. This copy in drawing order is what the tests compare, so it has to
    // be taken before another frame is presented.
    static std::vector<Rect> recorded()
    {
        std::vector<Rect> rects;
        for (int i = 0; i < dirty_list.count; i++) {
            const DirtyRect& r = dirty_list.rects[i];
            rects.push_back(Rect{r.x, r.y, r.w, r.h});
        }
        return rects;
    }

    static bool contains(const std::vector<Rect>& rects, const Rect& r)
    {
        for (const Rect& each : rects)
            if (each == r) return true;
        return false;
    }

    // The rectangles the banner and the status line always add.
    static std::vector<Rect> fixed_rects()
    {
        // The second width is measured from the current status_line, so this must be called after
        // present_frame has formatted the line for the frame being checked. The status line comes
        // last, as it does in the recorded list.
        return {Rect{SCREEN_W / 2 - 100, 10, 200, 8}, Rect{0, 0, text_length(font, status_line), 8}};
    }

    MemoryDatafile data_;
    AnimationMethod saved_method_{};
};

TEST_F(FramePresenterTest, DirtyStrategyRecordsEveryDrawingInOrder)
{
    animation_method = METHOD_DIRTY_RECTANGLES;
    game.scroll_stars[0] = ScrollStar{0, SCREEN_W / 2, 100, nullptr};  // on the centre line: no spread
    game.scroll_stars[1] = ScrollStar{7, 0, 40, data_bitmap(OBJ_STAR_PICTURE_FIRST + 2)};
    // ship_x counts eighths of a pixel: 1600 here puts the ship's centre at pixel 200, which is
    // where the expected rectangles and the pixel checks look for it.
    game.ship_x = 200 * 8;
    game.ship_frame = OBJ_SHIP_STRAIGHT;
    game.thrusting = -1;
    game.active_aliens = 2;
    // The fourth value is the hidden counter: -1 leaves the alien visible, while 100 in the next
    // one hides it. Two aliens are active, yet just one alien rectangle is expected.
    game.aliens[0] = Alien{300, 200, 1, -1, 0};
    game.aliens[1] = Alien{400, 100, -1, 100, -1};  // destroyed: hidden
    game.projectile_flags = SHOT_FLYING | NUKE_FLYING;
    game.shot_x = 50;
    game.shot_y = 300;
    game.nuke_x = 500;
    game.nuke_y = 350;
    present_frame();

    // Layer 7 divides y by 1: x = (480 + 40) * (0 - 320) / 480 + 320 = -26 (truncated toward zero).
    std::vector<Rect> expected = {
        {SCREEN_W / 2, 100, 1, 1},
        {-26, 40, 6, test::star_picture_height(2)},
        {200 - test::FLAME_TEST_W / 2, SCREEN_H - 24, test::FLAME_TEST_W, test::FLAME_TEST_H},
        {200 - test::SHIP_TEST_W / 2, SCREEN_H - test::SHIP_TEST_H / 2 - 42, test::SHIP_TEST_W, test::SHIP_TEST_H},
        {300 - test::ALIEN_TEST_W / 2, 200 - test::ALIEN_TEST_H / 2, test::ALIEN_TEST_W, test::ALIEN_TEST_H},
        {50 - test::SHOT_TEST_W / 2, 300 - test::SHOT_TEST_H / 2, test::SHOT_TEST_W, test::SHOT_TEST_H},
        {500 - 32, 350 - 32, 64, 64},
    };
    const std::vector<Rect> got = recorded();
    // Appending the banner and the status line makes 9 expected rectangles; with the 126 other
    // stars the list must hold 135. Stars fill places 0 to 127, so the comparison in order picks
    // up again at 128 with the flame.
    for (const Rect& r : fixed_rects()) expected.push_back(r);
    // The 126 other stars are off the screen but still recorded, first of all.
    ASSERT_EQ(got.size(), expected.size() + 126);
    EXPECT_EQ(got[0], expected[0]);
    EXPECT_EQ(got[1], expected[1]);
    EXPECT_EQ(std::vector<Rect>(got.begin() + 128, got.end()), std::vector<Rect>(expected.begin() + 2, expected.end()));

    EXPECT_EQ(getpixel(screen, 200, SCREEN_H - 42), test::object_colour(OBJ_SHIP_STRAIGHT));
    // Which picture of its cycle the alien shows depends on the retrace count, so its exact colour
    // is not known here. The mask keeps just the top five bits, which are red in a 16-bit 565
    // pixel.
    EXPECT_EQ(getpixel(screen, 300, 200) & 0xF800, test::object_colour(0) & 0xF800) << "an alien picture is drawn";
    EXPECT_EQ(getpixel(screen, 50, 300), test::object_colour(OBJ_SHOT));
    EXPECT_EQ(getpixel(screen, SCREEN_W / 2, 100), makecol(4 * 15, 4 * 48, 80)) << "layer 0 dot: palette entry 15";
}

TEST_F(FramePresenterTest, OtherStrategiesRecordOnlyWhatTheOverlayMarks)
{
    animation_method = METHOD_DOUBLE_BUFFERED;
    game.ship_x = 200 * 8;
    game.ship_frame = OBJ_SHIP_STRAIGHT;
    present_frame();
    // SetUp emptied the list, so a count of 0 means that this strategy added nothing, not even the
    // banner and status line. The ship pixel below proves that the frame still reached the screen.
    EXPECT_EQ(dirty_list.count, 0);
    EXPECT_EQ(getpixel(screen, 200, SCREEN_H - 42), test::object_colour(OBJ_SHIP_STRAIGHT));
}

TEST_F(FramePresenterTest, WreckedShipIsNotDrawnEvenWhileThrusting)
{
    animation_method = METHOD_DIRTY_RECTANGLES;
    game.ship_x = 200 * 8;
    game.thrusting = -1;
    // 100 is the first wreck frame and 163 one far beyond it. With thrusting still set, a flame
    // drawn without looking at ship_frame would add a rectangle and light the pixel at SCREEN_H -
    // 20, inside the flame's area.
    for (int frame : {100, 163}) {
        game.ship_frame = frame;
        present_frame();
        EXPECT_EQ(recorded().size(), 128 + fixed_rects().size()) << "ship frame " << frame;
        EXPECT_EQ(getpixel(screen, 200, SCREEN_H - 42), 0);
        EXPECT_EQ(getpixel(screen, 200, SCREEN_H - 20), 0);
    }
}

TEST_F(FramePresenterTest, OnlyActiveAliensThatAreShownAreDrawn)
{
    struct Case {
        int active;
        int hidden_of_first;
        size_t aliens_drawn;
    };
    // The hidden counter takes effect at 100: an alien at 99 is still drawn. With three active and
    // the first hidden two remain, so a hidden alien does not pass its place on to an inactive
    // one.
    const Case cases[] = {{0, -1, 0}, {1, -1, 1}, {1, 99, 1}, {1, 100, 0}, {3, -1, 3}, {3, 100, 2}};
    animation_method = METHOD_DIRTY_RECTANGLES;
    // Every alien gets a visible position, including the inactive ones, so drawing too many would
    // show up in the count. At 12 pixels apart the pictures overlap, which does no harm because
    // pixels are not looked at here.
    for (int i = 0; i < ALIEN_COUNT; i++) game.aliens[i] = Alien{40 + 12 * i, 200, 1, -1, 0};
    for (const Case& c : cases) {
        game.active_aliens = c.active;
        game.aliens[0].hidden = c.hidden_of_first;
        present_frame();
        EXPECT_EQ(recorded().size(), 128 + c.aliens_drawn + fixed_rects().size())
            << c.active << " active, first hidden " << c.hidden_of_first;
    }
}

TEST_F(FramePresenterTest, AliensAnimateBySetDirectionAndSpeed)
{
    animation_method = METHOD_DOUBLE_BUFFERED;
    // Four aliens are enough to cover the three picture sets, both directions and the four speeds,
    // whose divisors run from 6 down to 3 retraces a step.
    game.active_aliens = 4;
    for (int i = 0; i < 4; i++) game.aliens[i] = Alien{60 + 100 * i, 200, 1, -1, 0};
    const int now = retrace_count;  // the phases only change every 3 or more retraces
    present_frame();
    if (retrace_count / 3 != now / 3) GTEST_SKIP() << "the retrace counter moved during the frame";
    for (int i = 0; i < 4; i++) {
        const int base = (i % 3) * 15;
        // With now at 60, alien 1 has phase (1 + 60 / 5) % 15 = 13. Being odd it runs backwards
        // through the set that starts at 15, so it shows picture 15 + 14 - 13 = 16.
        const int phase = (i + now / (6 - i % 4)) % 15;
        const int object = i % 2 == 0 ? base + phase : base + 14 - phase;
        EXPECT_EQ(getpixel(screen, 60 + 100 * i, 200), test::object_colour(object)) << "alien " << i;
    }
}

// A paused game draws its frame again when a note comes or goes: the aliens' and the flame's animations
// stand still meanwhile, so the picture is the same however far the retrace count has moved.
TEST_F(FramePresenterTest, PausedFrameDrawnAgainIsTheSamePicture)
{
    animation_method = METHOD_DOUBLE_BUFFERED;
    game.active_aliens = 1;
    game.aliens[0] = Alien{300, 200, 1, -1, 0};
    game.ship_x = 200 * 8;
    game.ship_frame = OBJ_SHIP_STRAIGHT;
    game.thrusting = -1;
    const int flame_y = SCREEN_H - 24 + test::FLAME_TEST_H / 2;
    game.paused = 0;
    // The frame drawn while play is running sets the reference; the paused frames must repeat
    // these two colours and not those of the retrace at which the pause began.
    present_frame();
    const int alien = getpixel(screen, 300, 200);
    const int flame = getpixel(screen, 200, flame_y);
    game.paused = -1;
    for (int later : {4, 6, 60}) {  // past a step of the flame, of the fastest alien phase, of many
        // The steps add up, so the paused frames are drawn 4, 10 and 70 retraces on. Allegro
        // declares retrace_count volatile, and C++20 deprecates += on a volatile variable, hence
        // the long form.
        retrace_count = retrace_count + later;
        present_frame();
        EXPECT_EQ(getpixel(screen, 300, 200), alien) << later << " retraces later";
        EXPECT_EQ(getpixel(screen, 200, flame_y), flame) << later << " retraces later";
    }
    game.paused = 0;
    // Alien 0 moves one picture every 6 retraces and repeats after 15 pictures, or 90 retraces.
    // Neither these 6 nor the 76 added since the first frame complete a cycle, so the colour has
    // to differ.
    retrace_count = retrace_count + 6;
    present_frame();
    EXPECT_NE(getpixel(screen, 300, 200), alien) << "play going on moves the animation on";
    game.thrusting = 0;
}

// The last frame of a game stays on under the GAME OVER box: drawn with the note suspended it has none in
// it, and the note is drawn over it again afterwards.
TEST_F(FramePresenterTest, SuspendedNoteStaysOutOfTheFrame)
{
    // Counts pure white pixels in the eight rows where the note's text is drawn. The empty scene
    // matters: a ship, centred at SCREEN_H - 42, would reach into these rows.
    const auto white_in_note_row = [](BITMAP* bitmap) {
        int white = 0;
        for (int y = SCREEN_H - 40; y < SCREEN_H - 32; y++)
            for (int x = 0; x < SCREEN_W; x++) white += getpixel(bitmap, x, y) == makecol(255, 255, 255);
        return white;
    };
    animation_method = METHOD_DOUBLE_BUFFERED;
    show_screen_note("Over the last frame", 5000);
    present_frame();
    EXPECT_GT(white_in_note_row(back_buffer), 0) << "a frame has the note";
    suspend_screen_note();
    present_frame();
    resume_screen_note();
    // Resuming the note does not touch the frame already composed, so back_buffer still shows what
    // was drawn during the suspension.
    EXPECT_EQ(white_in_note_row(back_buffer), 0);
    draw_screen_note(screen);
    EXPECT_GT(white_in_note_row(screen), 0) << "the note goes on after";
    show_screen_note("", 0);
}

TEST_F(FramePresenterTest, MovedStarAndHiddenAlienLeaveNoTrail)
{
    animation_method = METHOD_DIRTY_RECTANGLES;
    game.scroll_stars[0] = ScrollStar{0, SCREEN_W / 2, 100, nullptr};
    game.active_aliens = 1;
    game.aliens[0] = Alien{300, 200, 1, -1, 0};
    present_frame();
    const int dot = getpixel(screen, SCREEN_W / 2, 100);
    // Unless the star and the alien were really drawn first, finding black in their old places
    // afterwards would prove nothing, so the test stops here if either is missing.
    ASSERT_NE(dot, 0);
    ASSERT_NE(getpixel(screen, 300, 200), 0);

    // On the centre line a star's x does not change with y, so the move from 100 to 103 is purely
    // vertical and the new pixel can be looked up in the same column.
    game.scroll_stars[0].y = 103;
    game.aliens[0].hidden = 100;
    present_frame();
    EXPECT_EQ(getpixel(screen, SCREEN_W / 2, 100), 0) << "old star pixel";
    EXPECT_EQ(getpixel(screen, SCREEN_W / 2, 103), dot) << "new star pixel";
    // The old dot has to go from the back buffer too, or a later copy of that area would bring it
    // back to the screen.
    EXPECT_EQ(getpixel(back_buffer, SCREEN_W / 2, 100), 0);
    int left_over = 0;
    // The 40 by 40 window is larger than the picture, which covers x 288 to 311 and y 193 to 206,
    // so a strip left along any edge is counted as well.
    for (int y = 200 - 20; y < 200 + 20; y++)
        for (int x = 300 - 20; x < 300 + 20; x++) left_over += getpixel(screen, x, y) != 0;
    EXPECT_EQ(left_over, 0) << "the alien's 24 x 14 picture is erased exactly";
}

TEST_F(FramePresenterTest, StatusLineShowsTheGameState)
{
    animation_method = METHOD_DIRTY_RECTANGLES;
    game.score = -250;
    game.nukes_left = 1;
    fps = 0;
    present_frame();
    EXPECT_STREQ(status_line, "Score: -250, Nukes left: 1");
    // The rectangle is as wide as this very text, so a longer or shorter line changes the area
    // that is redrawn. back() works because the status line is recorded last.
    EXPECT_EQ(recorded().back(), (Rect{0, 0, text_length(font, "Score: -250, Nukes left: 1"), 8}));
    fps = 42;
    present_frame();
    EXPECT_STREQ(status_line, "Score: -250, Nukes left: 1 - (dirty rectangles, 42 fps)");
}

class PageCycleTest : public FramePresenterTest {
protected:
    void SetUp() override
    {
        // A virtual screen three pages tall is where the X11 drivers find their video pages.
        set_color_depth(16);
        // The height of 1440 is three pages of 480. The mode must be set before the base SetUp
        // runs, because that sizes the back buffer from SCREEN_W and SCREEN_H and clears the
        // screen of the mode in force.
        ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 640, 1440), 0) << allegro_error;
        for (BITMAP*& page : video_page) page = create_video_bitmap(SCREEN_W, SCREEN_H);
        for (BITMAP* page : video_page) ASSERT_NE(page, nullptr);
        FramePresenterTest::SetUp();
    }
    void TearDown() override
    {
        FramePresenterTest::TearDown();
        for (BITMAP*& page : video_page) {
            // Pages may still be null when SetUp stopped at a mode that could not be set. Those
            // that exist must be destroyed before the default mode is restored, since Allegro's
            // video bitmaps belong to the mode they were created in.
            if (page) destroy_bitmap(page);
            page = nullptr;
        }
        test::restore_default_mode();
    }
};

TEST_F(PageCycleTest, EachCallDrawsOnTheNextPage)
{
    struct Case {
        AnimationMethod method;
        std::vector<int> pages;
    };
    // Starting from page 0, the first frame goes to page 1: a page is drawn before it is shown.
    // Two pages alternate and three rotate, and each list runs past a full cycle so that the wrap
    // back to page 0 is covered.
    const Case cases[] = {
        {METHOD_PAGE_FLIPPING, {1, 0, 1, 0, 1}},
        {METHOD_SYNCED_FLIPPING, {1, 0, 1, 0}},
        {METHOD_TRIPLE_BUFFERED, {1, 2, 0, 1, 2, 0, 1}},
    };
    const int ship_colour = test::object_colour(OBJ_SHIP_STRAIGHT);
    game.ship_frame = OBJ_SHIP_STRAIGHT;
    for (const Case& c : cases) {
        animation_method = c.method;
        current_page = 0;
        // Without this the ships drawn under the previous method would still be on the pages and
        // could satisfy or upset the pixel checks of this one.
        for (BITMAP* page : video_page) clear_bitmap(page);
        for (size_t call = 0; call < c.pages.size(); call++) {
            game.ship_x = (100 + 50 * int(call)) * 8;  // each frame puts the ship somewhere else
            present_frame();
            // A wrong page stops the test at once, because the checks after it use current_page as
            // an index into video_page.
            ASSERT_EQ(current_page, c.pages[call]) << "method " << c.method << ", call " << call + 1;
            EXPECT_EQ(getpixel(video_page[current_page], 100 + 50 * int(call), SCREEN_H - 42), ship_colour);
            if (call > 0) {
                EXPECT_EQ(getpixel(video_page[current_page], 100 + 50 * int(call - 1), SCREEN_H - 42), 0)
                    << "the page is cleared before drawing";
            }
        }
    }
    // Flipping redraws whole pages, so after the frames of all three methods the dirty list is
    // still as empty as SetUp left it.
    EXPECT_EQ(dirty_list.count, 0);
}

}  // namespace
}  // namespace vexmoor
