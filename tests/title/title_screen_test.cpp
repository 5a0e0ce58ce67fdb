// title_screen_test.cpp -- the title screen's steps: the palette tints of successive visits, the star
// field's spawning, projection and growth, the scroller, one composed frame, and leaving by key or button.
// Built on GoogleTest and the Allegro 4 game library.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/base.h"
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_table.h"
#include "present/present.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"
#include "tests/title/title_test_data.h"
#include "title/credits_show.h"
#include "title/scroller.h"
#include "title/scroller_text.h"
#include "title/star_field.h"
#include "title/title.h"
#include "title/title_palette.h"
#include "title/title_screen.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;

// Saves the globals that the tests overwrite and puts them back afterwards, so that no test sees
// another's text, pending keys or pressed button. Tests start with retrace_timing at 0, which the
// tick counts below rely on.
class TitleScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        credit_list = nullptr;
        old_text_ = scroller_text;
        old_length_ = scroller_length;
        // text_mode returns the mode it replaces, so this one call both selects transparent text
        // and yields the value that TearDown restores.
        old_background_ = text_mode(-1);
        retrace_timing = 0;
        clear_keybuf();
    }
    void TearDown() override
    {
        scroller_text = old_text_;
        scroller_length = old_length_;
        text_mode(old_background_);
        clear_keybuf();
        joy[0].button[0].b = 0;
        joy[0].button[1].b = 0;
    }

    test::TitleTestData data_;
    const char* old_text_ = nullptr;
    int old_length_ = 0;
    int old_background_ = 0;
};

RGB rgb(int r, int g, int b) { return RGB{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                          static_cast<unsigned char>(b), 0}; }

TEST_F(TitleScreenTest, SuccessiveVisitsTintThePaletteInTurn)
{
    title.palette_variant = 0;
    const RGB* source = data_.palette();
    // The fifth visit repeats variant 0 to show that the counter wraps after 3, which leaves
    // palette_variant at 1.
    for (int variant : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(variant);
        next_title_palette();
        // Entries 7 and 128 lie just outside the tinted range 8 to 127 and must stay as stored; 8
        // and 127 are its ends. A stored colour of (10, 20, 30) becomes (0, 20, 10), (0, 10, 30),
        // (10, 20, 30) and (10, 10, 30) in variants 0 to 3.
        for (int entry : {0, 7, 8, 50, 127, 128, 200, 255}) {
            const RGB& c = source[entry];
            RGB expected = c;
            if (entry >= 8 && entry <= 127) {
                const RGB tints[] = {rgb(0, c.g, c.r), rgb(0, c.r, c.b), rgb(c.r, c.g, c.b), rgb(c.r, c.r, c.b)};
                expected = tints[variant];
            }
            EXPECT_EQ(title.palette[entry].r, expected.r) << "entry " << entry;
            EXPECT_EQ(title.palette[entry].g, expected.g) << "entry " << entry;
            EXPECT_EQ(title.palette[entry].b, expected.b) << "entry " << entry;
        }
    }
    EXPECT_EQ(title.palette_variant, 1);
}

TEST_F(TitleScreenTest, RespawnDrawsAngleRadiusAndDepthInThatOrder)
{
    for (std::uint32_t state : {1u, 12345u, 0xdeadbeefu}) {
        SCOPED_TRACE(state);
        set_rand_state(state);
        // The expected values are drawn first from the same state, in the order respawn_star must
        // use. The angle is in Allegro's units of 256 to a full circle, the radius is one to four
        // screen widths, and the depth is 32 to 63: low bits of 5 give 5 | 32 = 37.
        const int angle = vexmoor::rand() & 255;
        const int radius = SCREEN_W * ((vexmoor::rand() & 3) + 1);
        const int depth = (vexmoor::rand() & 31) | 32;
        const std::uint32_t after = rand_state();

        set_rand_state(state);
        Star star{0, 0, 0, -1, -1};
        respawn_star(&star);
        // Ending in the same generator state shows that the respawn drew as many numbers as the
        // three above; an extra draw would shift the whole sequence that follows.
        EXPECT_EQ(rand_state(), after);
        EXPECT_EQ(star.z, itofix(depth));
        EXPECT_EQ(star.x, fixmul(itofix(radius), fixcos(itofix(angle))));
        EXPECT_EQ(star.y, fixmul(itofix(radius), fixsin(itofix(angle))));
        EXPECT_GE(depth, 32);
        EXPECT_LE(depth, 63);
    }
}

struct ProjectionCase {
    const char* what;
    fixed x, y, z;
    int sx, sy;
    // Depth after the call: a little less than before for a star in view, 0 for one that left the
    // screen and has to be respawned.
    fixed z_after;
};

TEST_F(TitleScreenTest, ProjectionPlacesTheStarOrSendsItBackForRespawn)
{
    ASSERT_EQ(SCREEN_W, 640);
    ASSERT_EQ(SCREEN_H, 480);
    const fixed two = itofix(2);
    // The position is x / z + 320 and y / z + 240, taken with the depth before it shrinks by
    // 0x1000, a sixteenth in 16.16 fixed point. So 638 / 2 + 320 = 639 is the last column and 640
    // / 2 + 320 = 640 is out. Fractions round down: -641 / 2 gives -321, hence column -1, which is
    // out too.
    const ProjectionCase cases[] = {
        {"centre", 0, 0, itofix(32), 320, 240, itofix(32) - 0x1000},
        {"last column", itofix(638), 0, two, 639, 240, two - 0x1000},
        {"right of the screen", itofix(640), 0, two, -1, -1, 0},
        {"first column", -itofix(640), 0, two, 0, 240, two - 0x1000},
        {"left of the screen", -itofix(641), 0, two, -1, -1, 0},
        {"half a pixel left rounds down", -itofix(1), 0, two, 319, 240, two - 0x1000},
        {"the row below the last still counts", 0, itofix(480), two, 320, 480, two - 0x1000},
        {"below that it does not", 0, itofix(482), two, -1, -1, 0},
        {"above the screen", 0, -itofix(482), two, -1, -1, 0},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Star star{c.x, c.y, c.z, 5, 5};
        project_star(&star);
        EXPECT_EQ(star.sx, c.sx);
        EXPECT_EQ(star.sy, c.sy);
        EXPECT_EQ(star.z, c.z_after);
    }
}

TEST_F(TitleScreenTest, StarAtDepthOneIsRespawnedAndProjectedInTheSameTick)
{
    reset_star_field();
    title.star_count = 2;
    // 0x10000 is a depth of exactly 1 in fixed point, the limit at which a star is replaced
    // instead of moved on.
    title.star_field[0] = Star{itofix(10), 0, 0x10000, 300, 240};     // due for respawn
    title.star_field[1] = Star{itofix(64), 0, itofix(32), 322, 240};  // flying on
    // The same seed is set before the reference star and again before move_stars, so both respawns
    // draw the same numbers. Without the second call the field's star would continue the sequence
    // and land elsewhere.
    set_rand_state(777);
    Star expected{0, 0, 0, -1, -1};
    respawn_star(&expected);
    project_star(&expected);
    set_rand_state(777);
    move_stars();
    EXPECT_EQ(title.star_field[0].x, expected.x);
    EXPECT_EQ(title.star_field[0].z, expected.z);
    EXPECT_EQ(title.star_field[0].sx, expected.sx);
    EXPECT_EQ(title.star_field[0].sy, expected.sy);
    // 64 / 32 + 320 = 322: the second star is only projected and keeps its course while its
    // neighbour is replaced.
    EXPECT_EQ(title.star_field[1].sx, 322);
    EXPECT_EQ(title.star_field[1].z, itofix(32) - 0x1000);
}

TEST_F(TitleScreenTest, OneMoreStarEveryThirtyThreeTicksUpToAHundredAndTwentyEight)
{
    reset_star_field();
    reset_scroller();
    credits_show_start();
    const struct {
        int ticks, stars;
    } checkpoints[] = {{32, 0}, {33, 1}, {65, 1}, {66, 2}, {4223, 127}, {4224, 128}, {6000, 128}};
    int done = 0;
    for (const auto& point : checkpoints) {
        // done carries over from one checkpoint to the next, so the tick numbers are totals since
        // the reset.
        for (; done < point.ticks; done++) title_tick();
        EXPECT_EQ(title.star_count, point.stars) << "after " << point.ticks << " ticks";
    }
    // The ticks only add up the pixels to scroll, one each here; nothing has moved a strip, so all
    // 6000 are still owed.
    EXPECT_EQ(title.scroller.scroll_pending, 6000);
}

TEST_F(TitleScreenTest, ScrollerPaceFollowsTheRetraceHook)
{
    for (int retrace : {0, 1}) {
        retrace_timing = retrace;
        // The reset has to drop the 10 pixels left from the first round, or the second would end
        // at 30 instead of 20.
        reset_scroller();
        reset_star_field();
        for (int i = 0; i < 10; i++) title_tick();
        EXPECT_EQ(title.scroller.scroll_pending, retrace ? 20 : 10);
    }
    retrace_timing = 0;
}

TEST_F(TitleScreenTest, StarsBrightenAsTheyComeNearer)
{
    // The expected entries follow 7 - z / 4 in whole numbers, held at 0 from below: 27 / 4 = 6
    // gives entry 1, 28 / 4 = 7 gives 0, and 40 would give -3 but stays at 0.
    const struct {
        fixed z;
        int entry;
    } cases[] = {{itofix(63), 0}, {itofix(40), 0}, {itofix(28), 0}, {itofix(27), 1},
                 {itofix(8), 5},  {itofix(4), 6},  {itofix(3), 7},  {0, 7}};
    for (const auto& c : cases) EXPECT_EQ(star_colour_entry(c.z), c.entry) << fixtof(c.z);
}

// The strip after the scroller has moved total pixels in steps of step pixels.
BITMAP* scrolled_strip(int total, int step)
{
    BITMAP* strip = create_bitmap(SCREEN_W, SCROLLER_HEIGHT);
    clear_to_color(strip, 0);
    reset_scroller();
    // total should be a multiple of step, since the loop moves whole steps and would otherwise
    // overshoot. Each call to scroll_strip works off everything pending.
    for (int moved = 0; moved < total; moved += step) {
        title.scroller.scroll_pending = step;
        scroll_strip(strip);
    }
    // The caller owns the strip and must destroy it. The scroller's state in title is left as the
    // last step made it, for the caller to inspect.
    return strip;
}

bool same_picture(BITMAP* a, BITMAP* b)
{
    // Walks the size of a, so b is expected to have the same dimensions.
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y)) return false;
    return true;
}

TEST_F(TitleScreenTest, ScrollerShowsTheTextGlyphByGlyphAndWrapsWithoutAGap)
{
    scroller_text = "AB";
    scroller_length = 2;
    // 40 pixels: "A", "B", "A", "B", "A" of 8 pixels each, the text starting again right after its end.
    BITMAP* expected = create_bitmap(SCREEN_W, SCROLLER_HEIGHT);
    clear_to_color(expected, 0);
    textout_ex(expected, font, "ABABA", SCREEN_W - 40, 0, -1, -1);
    // A step of 5 crosses glyph borders in mid-step, at pixel 8 between 5 and 10, while 20 and 40
    // take several glyphs, and the wrap of the text, in a single call. The picture must not depend
    // on how the 40 pixels were divided.
    for (int step : {1, 2, 5, 8, 20, 40}) {
        SCOPED_TRACE(step);
        BITMAP* strip = scrolled_strip(40, step);
        EXPECT_TRUE(same_picture(strip, expected));
        EXPECT_EQ(title.scroller.glyph_index, 1);  // the last "A" is fully in view: "B" comes next
        EXPECT_EQ(title.scroller.glyph_shown, 0);
        EXPECT_EQ(title.scroller.scroll_pending, 0);
        destroy_bitmap(strip);
    }
    destroy_bitmap(expected);
}

TEST_F(TitleScreenTest, ScrollerAdvancesToTheNextGlyphOnlyWhenTheLastIsFullyInView)
{
    scroller_text = "AB";
    scroller_length = 2;
    const struct {
        int total, index, shown;
    } cases[] = {{1, 0, 1}, {7, 0, 7}, {8, 1, 0}, {9, 1, 1}, {16, 0, 0}, {17, 0, 1}, {33, 0, 1}};
    // With two glyphs of 8 pixels the index is total / 8 % 2 and the part shown is total % 8. For
    // 33 that is 4 % 2 = 0 and 1: the text has wrapped twice and the first pixel column of an "A"
    // is in view.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        destroy_bitmap(scrolled_strip(c.total, 1));
        EXPECT_EQ(title.scroller.glyph_index, c.index);
        EXPECT_EQ(title.scroller.glyph_shown, c.shown);
        EXPECT_EQ(title.scroller.glyph[0], "AB"[c.index]);
        EXPECT_EQ(title.scroller.glyph_width, 8);
    }
}

struct LeavingCase {
    const char* what;
    std::vector<int> keys;  // (scancode << 8) | ascii
    bool button;
    bool daily_switch;  // -daily was given
    bool leaves;
    // Compared even when leaves is false: with no keys read, the answer is still PLAY.
    TitleChoice choice;
    bool keys_left;  // keys typed after the ESC stay in the buffer
};

TEST_F(TitleScreenTest, EscapeAmongThePendingKeysQuitsDStartsTheDailyGameAnythingElsePlays)
{
    const int esc = (KEY_ESC << 8) | 27;
    const int a = (KEY_A << 8) | 'a';
    const int space = (KEY_SPACE << 8) | ' ';
    const int d = (KEY_D << 8) | 'd';
    const int shift_d = (KEY_D << 8) | 'D';
    const int ctrl_d = (KEY_D << 8) | 4;
    using enum TitleChoice;
    // Keys are read in order until an ESC or the end of the buffer. ESC wins over an earlier D,
    // and a D behind it stays unread. D is recognised by its scancode, as Ctrl turns its character
    // into 4. daily_flag changes the plain PLAY into PLAY_DAILY but not QUIT.
    const LeavingCase cases[] = {
        {"nothing", {}, false, false, false, PLAY, false},
        {"a key", {a}, false, false, true, PLAY, false},
        {"keys without ESC", {a, space, a}, false, false, true, PLAY, false},
        {"ESC alone", {esc}, false, false, true, QUIT, false},
        {"ESC among other keys", {a, esc, space}, false, false, true, QUIT, true},
        {"a joystick button", {}, true, false, true, PLAY, false},
        {"D", {d}, false, false, true, PLAY_DAILY, false},
        {"D with Shift", {shift_d}, false, false, true, PLAY_DAILY, false},
        {"D with Ctrl", {ctrl_d}, false, false, true, PLAY_DAILY, false},
        {"D after another key", {a, d}, false, false, true, PLAY_DAILY, false},
        {"D, then ESC", {d, esc}, false, false, true, QUIT, false},
        {"ESC, then D", {esc, d}, false, false, true, QUIT, true},
        {"-daily: a key", {a}, false, true, true, PLAY_DAILY, false},
        {"-daily: a joystick button", {}, true, true, true, PLAY_DAILY, false},
        {"-daily: ESC", {esc}, false, true, true, QUIT, false},
    };
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Some cases leave a key behind on purpose, which would otherwise be read as part of the
        // next case.
        clear_keybuf();
        for (int key : c.keys) simulate_keypress(key);
        joy[0].button[0].b = c.button;
        daily_flag = c.daily_switch;
        // This question must not take keys out of the buffer: read_leaving_keys needs them right
        // after to tell ESC and D from the rest.
        EXPECT_EQ(title_leave_requested(), c.leaves);
        EXPECT_EQ(read_leaving_keys(), c.choice);
        EXPECT_EQ(keypressed() != 0, c.keys_left);
    }
    clear_keybuf();
    daily_flag = 0;
    joy[0].button[0].b = 0;
    joy[0].button[1].b = 1;
    EXPECT_TRUE(title_leave_requested());
    joy[0].button[1].b = 0;
}

// "F2 settings" and "D daily game" stand side by side above the scroller, the pair centred, each recorded
// where its text is drawn and nothing of them drawn anywhere else.
TEST_F(TitleScreenTest, TheHintsStandSideBySideCentredAboveTheScroller)
{
    BITMAP* target = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_NE(target, nullptr);
    clear_to_color(target, 0);
    clear_dirty_list(&dirty_list);
    // With tracking forced on and the list emptied, dirty_list holds just what the hints record,
    // so its count and order can be checked.
    force_dirty_tracking = -1;
    draw_title_hints(target);
    force_dirty_tracking = 0;

    ASSERT_EQ(dirty_list.count, 2);
    const DirtyRect settings = dirty_list.rects[0];
    const DirtyRect daily = dirty_list.rects[1];
    EXPECT_EQ(settings.w, text_length(font, "F2 settings"));
    EXPECT_EQ(daily.w, text_length(font, "D daily game"));
    EXPECT_EQ(settings.y, SCREEN_H - 36);
    EXPECT_EQ(daily.y, settings.y);
    EXPECT_GT(daily.x, settings.x + settings.w) << "side by side, apart";
    const int left_margin = settings.x, right_margin = SCREEN_W - (daily.x + daily.w);
    // Halving an odd remainder leaves the margins a pixel apart, for instance 101 into 50 and 51,
    // so a small difference is allowed.
    EXPECT_LE(std::abs(left_margin - right_margin), 2) << "the pair is centred";
    const auto lit_in = [&](int x0, int x1) {
        int lit = 0;
        for (int y = 0; y < SCREEN_H; y++)
            for (int x = x0; x < x1; x++) lit += getpixel(target, x, y) != 0;
        return lit;
    };
    EXPECT_GT(lit_in(settings.x, settings.x + settings.w), 0);
    EXPECT_GT(lit_in(daily.x, daily.x + daily.w), 0);
    const int all = lit_in(0, SCREEN_W);
    // The two column ranges do not overlap, so equal sums mean that no pixel is lit in a column
    // outside them.
    EXPECT_EQ(all, lit_in(settings.x, settings.x + settings.w) + lit_in(daily.x, daily.x + daily.w));
    clear_dirty_list(&dirty_list);
    destroy_bitmap(target);
}

// Adds what a composed frame needs: a fresh high score table working in a temporary folder of its
// own, and a short scroller text. The base class must set up first and tear down last, because it
// saves and restores the scroller text replaced here.
class TitleFrameTest : public TitleScreenTest {
protected:
    void SetUp() override
    {
        TitleScreenTest::SetUp();
        old_cwd_ = fs::current_path();
        std::string folder = fs::temp_directory_path() / "title_frame_XXXXXX";
        // mkdtemp writes the generated name over the X's in the string itself, so folder is the
        // real path only after this call.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        folder_ = folder;
        fs::current_path(folder_);  // the table reads and writes its file here
        old_table_ = hiscore_table;
        hiscore_table = new HiscoreTable;
        scroller_text = "Hello ";
        scroller_length = 6;
    }
    void TearDown() override
    {
        // A buffer still present means that the test left the animation running;
        // stop_title_animation clears the pointer, so a test that stopped it itself is not stopped
        // twice.
        if (title.buffer) stop_title_animation();
        // The table goes while the temporary folder is still current, and the folder is removed
        // only after the working directory has moved out of it.
        delete hiscore_table;
        hiscore_table = old_table_;
        fs::current_path(old_cwd_);
        fs::remove_all(folder_);
        TitleScreenTest::TearDown();
    }

    static bool recorded(const DirtyList& list, int x, int y, int w, int h)
    {
        for (int i = 0; i < list.count; i++) {
            const DirtyRect& r = list.rects[i];
            // Asks for the exact rectangle: a larger one that merely covers the area does not
            // count.
            if (r.x == x && r.y == y && r.w == w && r.h == h) return true;
        }
        return false;
    }

    fs::path old_cwd_;
    fs::path folder_;
    HiscoreTable* old_table_ = nullptr;
};

TEST_F(TitleFrameTest, KeysTypedBeforeTheAnimationAreDiscarded)
{
    simulate_keypress((KEY_ESC << 8) | 27);
    start_title_animation();
    EXPECT_FALSE(keypressed());
    stop_title_animation();
    EXPECT_EQ(title.buffer, nullptr);
    EXPECT_EQ(force_dirty_tracking, 0);
}

// Out of memory for one or both of the title's bitmaps: the check must see it before anything draws.
int bitmaps_made = 0;
int bitmap_that_fails = 0;  // 1: the frame, 2: the strip, 3: both
BITMAP* make_bitmap_or_fail(int width, int height)
{
    // Numbers start at 1, so a bitmap_that_fails of 0 matches no call and every bitmap is made.
    const int number = ++bitmaps_made;
    if (bitmap_that_fails == 3 || bitmap_that_fails == number) return nullptr;
    return create_bitmap(width, height);
}

TEST_F(TitleFrameTest, MissingBitmapsAreReportedNotDrawnInto)
{
    for (const int fails : {1, 2, 3}) {
        bitmaps_made = 0;
        bitmap_that_fails = fails;
        EXPECT_FALSE(create_title_bitmaps(make_bitmap_or_fail)) << "bitmap " << fails << " missing";
        // Both bitmaps are requested even when the first is refused, which is what lets the next
        // two checks tell the cases apart.
        EXPECT_EQ(bitmaps_made, 2);
        // The frame is missing for 1 and 3, the strip for 2 and 3.
        EXPECT_EQ(title.buffer == nullptr, fails != 2);
        EXPECT_EQ(title.scroller_strip == nullptr, fails != 1);
        // destroy_bitmap ignores a null pointer, so the missing one needs no test. The pointers
        // are then cleared because TearDown takes a non-null buffer for a running animation.
        destroy_bitmap(title.buffer);
        destroy_bitmap(title.scroller_strip);
        title.buffer = title.scroller_strip = nullptr;
    }
    bitmaps_made = 0;
    bitmap_that_fails = 0;
    ASSERT_TRUE(create_title_bitmaps(make_bitmap_or_fail));
    ASSERT_NE(title.buffer, nullptr);
    ASSERT_NE(title.scroller_strip, nullptr);
    EXPECT_EQ(title.buffer->w, SCREEN_W);
    EXPECT_EQ(title.scroller_strip->h, SCROLLER_HEIGHT);
    EXPECT_EQ(getpixel(title.buffer, SCREEN_W - 1, SCREEN_H - 1), 0) << "cleared";
    EXPECT_EQ(getpixel(title.scroller_strip, SCREEN_W - 1, SCROLLER_HEIGHT - 1), 0) << "cleared";
    destroy_bitmap(title.buffer);
    destroy_bitmap(title.scroller_strip);
    title.buffer = title.scroller_strip = nullptr;
}

TEST_F(TitleFrameTest, FrameDrawsEveryLayerAndRecordsWhatMoved)
{
    reset_star_field();
    start_title_animation();
    ASSERT_NE(title.buffer, nullptr);
    // 400 ticks bring 400 / 33 = 12 stars and leave 400 pixels for the scroller to move when the
    // frame is drawn.
    for (int i = 0; i < 400; i++) title_tick();
    ASSERT_GT(title.star_count, 0);
    draw_title_frame();

    EXPECT_TRUE(recorded(dirty_list, 0, SCREEN_H - SCROLLER_HEIGHT, SCREEN_W, SCROLLER_HEIGHT));
    // No star is skipped, so one standing at -1, -1 has to be in the list as well.
    for (int i = 0; i < title.star_count; i++) {
        const Star& star = title.star_field[i];
        EXPECT_TRUE(recorded(dirty_list, star.sx, star.sy, 1, 1)) << "star " << i;
    }
    // The logo stands in the middle, drawn over everything below it.
    EXPECT_EQ(getpixel(title.buffer, SCREEN_W / 2 - 320 + 150, SCREEN_H / 2 - 96 + 60), makecol(255, 255, 0));
    // The scroller has moved 400 pixels: text at the bottom right.
    bool text_at_bottom = false;
    for (int x = SCREEN_W - 400; x < SCREEN_W && !text_at_bottom; x++)
        for (int y = SCREEN_H - SCROLLER_HEIGHT; y < SCREEN_H - SCROLLER_HEIGHT + 8; y++)
            if (getpixel(title.buffer, x, y) != 0) text_at_bottom = true;
    EXPECT_TRUE(text_at_bottom);

    // Blanking the screen first means that lit pixels found there afterwards were put there by
    // present_title_frame.
    clear_bitmap(screen);
    present_title_frame();
    const Star& star = title.star_field[0];
    // Projection accepts row 480, one below the visible screen, and marks a star out of view with
    // -1, so both are ruled out before reading pixels.
    if (star.sx >= 0 && star.sy < SCREEN_H) {
        EXPECT_EQ(getpixel(screen, star.sx, star.sy), getpixel(title.buffer, star.sx, star.sy));
    }
    EXPECT_EQ(getpixel(screen, 0, SCREEN_H - 1), getpixel(title.buffer, 0, SCREEN_H - 1));
}

TEST_F(TitleFrameTest, NextFrameErasesWhatTheLastOneDrew)
{
    reset_star_field();
    start_title_animation();
    for (int i = 0; i < 200; i++) title_tick();
    draw_title_frame();
    // A copy, so the place to check stays known whatever the next frame does to the star field.
    const Star before = title.star_field[0];
    ASSERT_GE(before.sx, 0);
    ASSERT_NE(getpixel(title.buffer, before.sx, before.sy), 0);
    title.star_count = 0;  // the next frame draws no stars at all
    draw_title_frame();
    EXPECT_EQ(getpixel(title.buffer, before.sx, before.sy), 0);
    // The old star's rectangle has moved to last_dirty_list, and the new frame's list no longer
    // names it. Both lists matter: one tells what to erase, the other what was drawn.
    EXPECT_TRUE(recorded(last_dirty_list, before.sx, before.sy, 1, 1));
    EXPECT_FALSE(recorded(dirty_list, before.sx, before.sy, 1, 1));
}

}  // namespace
}  // namespace vexmoor

namespace vexmoor {
namespace {

// Whole visits on the real data file, left by a joystick button that is already down: the zoom runs,
// then one frame, then the title hands over to a game.
TEST(TitleVisit, ButtonDownPlaysAfterOneFrameAndLeavesNothingBehind)
{
    ASSERT_NE(test::load_test_datafile(), nullptr);
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    const fs::path old_cwd = fs::current_path();
    std::string folder = fs::temp_directory_path() / "title_visit_XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    fs::current_path(folder);
    HiscoreTable* old_table = hiscore_table;
    hiscore_table = new HiscoreTable;
    credit_list = nullptr;
    init_scroller_text();

    for (int retrace : {0, 1}) {
        SCOPED_TRACE(retrace);
        retrace_timing = retrace;
        // Read before the visit, because title_screen moves on to the next tint; from 3 it goes
        // back to 0.
        const int variant = title.palette_variant;
        joy[0].button[0].b = 1;
        EXPECT_EQ(title_screen(), TitleChoice::PLAY);
        EXPECT_EQ(title.palette_variant, (variant + 1) % 4);
        EXPECT_EQ(title.buffer, nullptr);
        EXPECT_EQ(title.scroller_strip, nullptr);
        EXPECT_EQ(force_dirty_tracking, 0);
        // The hook must be gone after both rounds, including the one with retrace_timing on, as it
        // would otherwise keep running after the title's bitmaps are freed.
        EXPECT_EQ(retrace_proc, nullptr);
        EXPECT_EQ(title.star_count, 0);  // one frame is far too short for the first star
        // The zoom ended with the logo standing in its place.
        BITMAP* logo = data_bitmap(OBJ_TITLE_LOGO);
        EXPECT_EQ(getpixel(screen, SCREEN_W / 2 - 320 + 160, SCREEN_H / 2 - 96 + 40), getpixel(logo, 160, 40));
    }
    joy[0].button[0].b = 0;
    retrace_timing = 0;
    stop_midi();
    delete hiscore_table;
    hiscore_table = old_table;
    fs::current_path(old_cwd);
    fs::remove_all(folder);
}

// The zoom waits on a 5 ms timer for 160 ticks; a quit request does not wait for them (nor for a clock
// that has stopped).
TEST(TitleVisit, AQuitRequestCutsTheLogoZoomShort)
{
    ASSERT_NE(test::load_test_datafile(), nullptr);
    // Set before the zoom starts, so that its wait sees the request from the beginning.
    close_requested = 1;
    zoom_logo();
    const int zoomed = anim_ticks;
    close_requested = 0;
    // A full zoom takes 160 ticks of 5 ms, or 800 ms; fewer ticks show that the wait was cut
    // short.
    EXPECT_LT(zoomed, 160);
    BITMAP* logo = data_bitmap(OBJ_TITLE_LOGO);
    EXPECT_EQ(getpixel(screen, SCREEN_W / 2 - 320 + 160, SCREEN_H / 2 - 96 + 40), getpixel(logo, 160, 40))
        << "the logo stands in its place all the same";
}

// The logo is stored in 8 bits, so each visit's tint recolours it: after every visit the loaded logo
// shows, pixel for pixel, the stored entries through that visit's tinted palette.
TEST(TitleVisit, EachVisitRedrawsTheLogoInItsTint)
{
    ASSERT_NE(test::load_test_datafile(), nullptr);
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    // A separate copy straight from the file keeps the 8-bit palette entries, which the loaded
    // logo no longer holds. It is the reference for every visit and is unloaded at the end.
    DATAFILE* stored = load_object_as_stored(VEXMOOR_TEST_DATAFILE, OBJ_TITLE_LOGO);
    ASSERT_NE(stored, nullptr);
    auto* indexed = static_cast<BITMAP*>(stored->dat);
    ASSERT_EQ(bitmap_color_depth(indexed), 8);

    keep_indexed_logo(VEXMOOR_TEST_DATAFILE);
    HiscoreTable* old_table = hiscore_table;
    hiscore_table = new HiscoreTable;
    credit_list = nullptr;
    init_scroller_text();
    joy[0].button[0].b = 1;
    // Fetched once before the visits, so each visit has to recolour this same bitmap in place.
    const BITMAP* logo = data_bitmap(OBJ_TITLE_LOGO);
    std::vector<int> bright_pixel;  // one chrome pixel of the lettering, visit by visit
    for (int visit = 0; visit < 4; visit++) {
        SCOPED_TRACE(visit);
        EXPECT_EQ(title_screen(), TitleChoice::PLAY);
        int wrong = 0;
        for (int y = 0; y < indexed->h; y++) {
            for (int x = 0; x < indexed->w; x++) {
                const RGB& c = title.palette[getpixel(indexed, x, y)];
                // Allegro palette components run from 0 to 63; _rgb_scale_6 widens them to 0 to
                // 255, so 63 becomes 255, before makecol packs them for the screen's format.
                if (getpixel(const_cast<BITMAP*>(logo), x, y) != makecol(_rgb_scale_6[c.r], _rgb_scale_6[c.g], _rgb_scale_6[c.b]))
                    wrong++;
            }
        }
        EXPECT_EQ(wrong, 0);
        bright_pixel.push_back(getpixel(const_cast<BITMAP*>(logo), 160, 40));
    }
    // unique drops only neighbouring duplicates, hence the sort. Four values must remain, since
    // four visits in a row pass through all four tints whichever one comes first.
    std::sort(bright_pixel.begin(), bright_pixel.end());
    EXPECT_EQ(std::unique(bright_pixel.begin(), bright_pixel.end()) - bright_pixel.begin(), 4)
        << "every tint should give the lettering a colour of its own";

    joy[0].button[0].b = 0;
    free_indexed_logo();
    unload_datafile_object(stored);
    stop_midi();
    delete hiscore_table;
    hiscore_table = old_table;
}

}  // namespace
}  // namespace vexmoor
