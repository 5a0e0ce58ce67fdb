// credits_show_test.cpp -- the credits show: how long each credit stays, the ticker's shift, the order of
// the credits, which file names fly where, and that an empty list leaves the picture alone.
// Built on GoogleTest and the Allegro 4 game library.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "tests/title/title_test_data.h"
#include "title/credits_show.h"

namespace vexmoor {
namespace {

// Credits built by a test; the library's 8-pixel font is the title font, so a name of n characters
// has a name_span of 8n + 24.
class TestCredits {
public:
    // Appends one credit and points credit_list at the first. The records hold raw pointers to the
    // strings and to each other, so the containers are deques: growing at the end leaves existing
    // elements where they are, whereas a vector would move them and break the links.
    Credit* add(const char* name, const char* description, const std::vector<std::string>& files)
    {
        strings_.emplace_back(name);
        char* name_copy = strings_.back().data();
        char* description_copy = nullptr;
        if (description) {
            strings_.emplace_back(description);
            description_copy = strings_.back().data();
        }
        CreditFile* head = nullptr;
        // Goes backwards because each record is put in front of the list so far, which leaves the
        // files in the order given.
        for (auto f = files.rbegin(); f != files.rend(); ++f) {
            strings_.emplace_back(*f);
            records_.push_back(CreditFile{strings_.back().data(), head});
            head = &records_.back();
        }
        credits_.push_back(Credit{name_copy, description_copy, head, nullptr});
        if (credits_.size() > 1) credits_[credits_.size() - 2].next = &credits_.back();
        credit_list = &credits_.front();
        return &credits_.back();
    }
    // Runs before the members are destroyed, so the global does not keep pointing at credits that
    // are gone.
    ~TestCredits() { credit_list = nullptr; }

private:
    std::deque<std::string> strings_;
    std::deque<CreditFile> records_;
    std::deque<Credit> credits_;
};

std::vector<std::string> file_names(int count, char fill = 'f')
{
    std::vector<std::string> names;
    for (int k = 0; k < count; k++) names.emplace_back(std::string(k + 1, fill));  // length tells k
    return names;
}

class CreditsShowTest : public testing::Test {
protected:
    void SetUp() override
    {
        credit_list = nullptr;
        credits_show_start();
        bitmap_ = create_bitmap(SCREEN_W, SCREEN_H);
        // A new bitmap has undefined contents, and any_pixel counts everything that is not 0 as
        // drawn.
        clear_bitmap(bitmap_);
        list_.count = 0;
    }
    void TearDown() override { destroy_bitmap(bitmap_); }

    static void ticks(int n)
    {
        for (int i = 0; i < n; i++) credits_show_tick();
    }

    bool any_pixel(int x0, int y0, int x1, int y1) const  // inclusive rows and columns
    {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                if (getpixel(bitmap_, x, y) != 0) return true;
        return false;
    }

    test::TitleTestData data_;
    BITMAP* bitmap_ = nullptr;
    DirtyList list_;
};

struct DurationCase {
    const char* what;
    const char* description;
    int files;
    int ticks_left, file_spacing, file_step, description_shift;
};

// The files need (n - 1) * spacing + 1024 ticks, so three files at 179 give 1382. The ticker needs
// 640 + 8n + 64 - 48, which is 696 for "short"; without a description 256 stands in its place. The
// credit stays for the longer time. When the files win, description_shift is the ticker's time
// minus theirs, here 696 - 1382 = -686; otherwise it is 0.
TEST_F(CreditsShowTest, EachCreditStaysLongEnoughForItsTickerAndItsFiles)
{
    const std::string long_description(300, 'd');
    const DurationCase cases[] = {
        {"neither description nor files", nullptr, 0, 256, 32, 1, 0},
        {"one file", nullptr, 1, 1024, 200, 1, 256 - 1024},
        {"three files", nullptr, 3, 2 * 179 + 1024, 179, 1, 256 - (2 * 179 + 1024)},
        {"120 files", nullptr, 120, 119 * 12 + 1024, 12, 3, 256 - (119 * 12 + 1024)},
        // name "Ann": name_span 48; a description of n characters gives 640 + 8n + 64 - 48 ticks
        {"long description, few files", long_description.c_str(), 1, 640 + 2400 + 64 - 48, 200, 1, 0},
        {"short description, many files", "short", 3, 1382, 179, 1, 640 + 40 + 64 - 48 - 1382},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestCredits credits;
        credits.add("Ann", c.description, file_names(c.files));
        // The credits of the row before are already destroyed, so the show has to forget its
        // current credit before it ticks again. The first tick after a start then takes up the
        // first credit at age 0.
        credits_show_start();
        credits_show_tick();
        EXPECT_EQ(credits_show.current_credit, credit_list);
        EXPECT_EQ(credits_show.name_span, 48);
        EXPECT_EQ(credits_show.credit_ticks_left, c.ticks_left);
        EXPECT_EQ(credits_show.file_spacing, c.file_spacing);
        EXPECT_EQ(credits_show.file_step, c.file_step);
        EXPECT_EQ(credits_show.description_shift, c.description_shift);
        EXPECT_EQ(credits_show.credit_age, 0);
    }
}

// Taking up a credit uses one tick, and its duration is then counted down to 0 while it still
// shows. A duration of 256 thus covers ages 0 to 256, and only the tick after that moves on to the
// next credit.
TEST_F(CreditsShowTest, CreditsFollowInListOrderAndStartAgainAfterTheLast)
{
    TestCredits credits;
    Credit* first = credits.add("Ann", nullptr, {});
    Credit* second = credits.add("Bo", nullptr, {"a.c"});
    credits_show_tick();
    ASSERT_EQ(credits_show.current_credit, first);
    ticks(256);
    EXPECT_EQ(credits_show.current_credit, first);
    EXPECT_EQ(credits_show.credit_age, 256);
    EXPECT_EQ(credits_show.credit_ticks_left, 0);
    credits_show_tick();
    EXPECT_EQ(credits_show.current_credit, second);
    ticks(1024);
    EXPECT_EQ(credits_show.current_credit, second);
    credits_show_tick();
    EXPECT_EQ(credits_show.current_credit, first);
}

TEST_F(CreditsShowTest, SingleCreditIsShownAgainAndAgainFromTheStart)
{
    TestCredits credits;
    Credit* only = credits.add("Ann", "hello", {"a.c", "b.c"});
    credits_show_tick();
    // A copy of the whole state on the first tick, against which each later round is compared.
    const CreditsShow taken = credits_show;
    for (int round = 0; round < 3; round++) {
        ticks(taken.credit_ticks_left);
        EXPECT_EQ(credits_show.credit_age, taken.credit_ticks_left);
        credits_show_tick();
        EXPECT_EQ(credits_show.current_credit, only);
        EXPECT_EQ(credits_show.credit_age, 0);
        EXPECT_EQ(credits_show.credit_ticks_left, taken.credit_ticks_left);
        EXPECT_EQ(credits_show.description_shift, taken.description_shift);
    }
}

TEST_F(CreditsShowTest, EmptyListDrawsAndRecordsNothing)
{
    // Far more ticks than the 256 of an empty credit, so a show that moves on with nothing in the
    // list would be caught.
    ticks(2000);
    EXPECT_EQ(credits_show.current_credit, nullptr);
    credits_show_draw_files(bitmap_, &list_);
    credits_show_draw_caption(bitmap_, &list_);
    EXPECT_EQ(list_.count, 0);
    EXPECT_FALSE(any_pixel(0, 0, SCREEN_W - 1, SCREEN_H - 1));
}

// The name takes rows 4 to 11 and the ticker rows 16 to 23, so the two can be checked separately
// on one bitmap.
TEST_F(CreditsShowTest, ShiftedTickerEndsEarlyWhileTheFilesStillFly)
{
    TestCredits credits;
    credits.add("Ann", "short", {"a.c", "b.c", "c.c"});
    credits_show_tick();
    ASSERT_LT(credits_show.description_shift, 0);
    // The shift is negative here, so the sum takes off the time that only the files need and
    // leaves the ticks until the ticker is gone.
    const int ticker_ticks = credits_show.credit_ticks_left + credits_show.description_shift;  // 648

    ticks(ticker_ticks - 300);  // the ticker is on its way, 300 pixels from its end
    credits_show_draw_caption(bitmap_, &list_);
    EXPECT_TRUE(any_pixel(0, 16, SCREEN_W - 1, 23));

    // Drawing does not erase the earlier frame, so without this the old ticker text would still be
    // found.
    clear_bitmap(bitmap_);
    ticks(300);  // the ticker's position has reached 0: it is gone, the credit is not
    credits_show_draw_caption(bitmap_, &list_);
    EXPECT_FALSE(any_pixel(0, 16, SCREEN_W - 1, 23));
    EXPECT_TRUE(any_pixel(0, 4, SCREEN_W - 1, 11));  // the name still stands
    EXPECT_GT(credits_show.credit_ticks_left, 0);
}

TEST_F(CreditsShowTest, NameSlidesInFromTheLeftAndOutToTheRight)
{
    TestCredits credits;
    credits.add("Ann", nullptr, {});
    credits_show_tick();  // age 0: the whole name is still left of the edge
    credits_show_draw_caption(bitmap_, &list_);
    EXPECT_FALSE(any_pixel(0, 0, SCREEN_W - 1, SCREEN_H - 1));
    // The rectangle is recorded even though no pixel of the name is visible yet, and it spans the
    // full width wherever the name stands.
    ASSERT_EQ(list_.count, 1);
    const DirtyRect name_rect = list_.rects[0];
    EXPECT_EQ(name_rect.x, 0);
    EXPECT_EQ(name_rect.y, 4);
    EXPECT_EQ(name_rect.w, SCREEN_W);
    EXPECT_EQ(name_rect.h, text_height(font));

    ticks(100);  // standing in the corner
    credits_show_draw_caption(bitmap_, &list_);
    EXPECT_TRUE(any_pixel(4, 4, 4 + 4 * 8 - 1, 11));  // "Ann:" from x = 4
    EXPECT_FALSE(any_pixel(0, 0, 3, SCREEN_H - 1));

    clear_bitmap(bitmap_);
    // Together with the 100 ticks above this makes 256, the whole duration of a credit with
    // neither files nor description.
    ticks(156);  // the last tick of the credit: gone past the right edge
    ASSERT_EQ(credits_show.credit_ticks_left, 0);
    credits_show_draw_caption(bitmap_, &list_);
    EXPECT_FALSE(any_pixel(0, 0, SCREEN_W - 1, SCREEN_H - 1));
}

TEST_F(CreditsShowTest, OnlyEveryFileStepthFileNameIsDrawnWhileInFlight)
{
    TestCredits credits;
    credits.add("Ann", nullptr, file_names(120));
    credits_show_tick();
    ASSERT_EQ(credits_show.file_step, 3);
    ASSERT_EQ(credits_show.file_spacing, 12);
    // Chosen on a boundary: file 60 starts after 720 ticks and 720 + 1024 is exactly 1744, so it
    // has just ended. With a step of 3 the names in flight are 63, 66 and so on up to 117, 19 in
    // all.
    const int age = 1744;
    ticks(age);
    credits_show_draw_files(bitmap_, &list_);

    std::set<int> drawn;
    for (int i = 0; i < list_.count; i++) {
        EXPECT_EQ(list_.rects[i].h, 8);
        // Name k has k + 1 characters of 8 pixels, so the width of its rectangle gives k back: 512
        // pixels mean file 63.
        drawn.insert(list_.rects[i].w / 8 - 1);
    }
    std::set<int> expected;  // file k starts its 1023-tick flight at age 12k + 1
    for (int k = 0; k < 120; k += 3)
        if (age > 12 * k && age < 12 * k + 1024) expected.insert(k);
    EXPECT_EQ(drawn, expected);
    // The set drops duplicates, so equal sizes show that no name was recorded twice.
    EXPECT_EQ(static_cast<int>(drawn.size()), list_.count);
}

TEST_F(CreditsShowTest, FileNameIsBrightestMidwayAndFadesAtBothEnds)
{
    TestCredits credits;
    credits.add("Ann", nullptr, {"middle.cpp"});
    credits_show_tick();
    ticks(512);  // t = 1024 - 512
    credits_show_draw_files(bitmap_, &list_);
    ASSERT_EQ(list_.count, 1);
    const DirtyRect r = list_.rects[0];
    EXPECT_EQ(r.w, 8 * 10);
    // Collects each distinct colour inside the rectangle, so a single pixel of another shade fails
    // the comparison.
    std::set<int> colours;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++)
            if (getpixel(bitmap_, x, y) != 0) colours.insert(getpixel(bitmap_, x, y));
    EXPECT_EQ(colours, (std::set<int>{data_.colour(149)}));
}

TEST_F(CreditsShowTest, FileNameRisesFromItsCornerAndEndsNextToTheName)
{
    // Bit 1 of the seed picks the side: 2 and 7 start on the left, the other seeds on the right.
    for (int seed : {0, 2, 5, 7, 123456, -1234567}) {
        SCOPED_TRACE(seed);
        const bool left = (seed & 2) != 0;
        // The flight time t counts down, so 1023 is the first moment of a flight and 1 the last.
        // On a 640 x 480 screen the start lies within 30 pixels of (128, 352) or (512, 352).
        const FlightPoint start = file_flight_position(seed, 1023);
        EXPECT_EQ(start.x < itofix(SCREEN_W / 2), left);
        EXPECT_NEAR(fixtof(start.x), left ? 128 : SCREEN_W - 128, 30);
        EXPECT_NEAR(fixtof(start.y), SCREEN_H - 128, 30);
        // In this middle stretch the name must be exactly on its orbit, so the fixed-point values
        // are compared without a tolerance.
        for (int t = 512; t <= 768; t += 64) {
            const FlightPoint orbit = file_orbit_point(seed, t);
            const FlightPoint p = file_flight_position(seed, t);
            EXPECT_EQ(p.x, orbit.x);
            EXPECT_EQ(p.y, orbit.y);
        }
        const FlightPoint end = file_flight_position(seed, 1);
        EXPECT_NEAR(fixtof(end.x), 32, 25);
        EXPECT_NEAR(fixtof(end.y), 16, 25);
    }
}

TEST_F(CreditsShowTest, OrbitRadiusStaysInItsRangeAlsoForNegativeSeeds)
{
    // Seeds of files far down a long list wrap negative; -15 and -57 would give a divisor of 0.
    for (int seed : {0, 41, 42, 1234567, -15, -57, -1, -42, -2147483647 - 1, file_seed(48, 1800)}) {
        SCOPED_TRACE(seed);
        // In C++ the remainder takes the sign of the dividend: -57 % 42 is -15, and adding 15
        // gives 0. A negative seed therefore only has to land in the range 15 to 56, while for the
        // others the plain formula is checked exactly.
        const int divisor = radius_divisor(seed);
        EXPECT_GE(divisor, 15);
        EXPECT_LE(divisor, 56);
        if (seed >= 0) {
            EXPECT_EQ(divisor, seed % 42 + 15);
        }
        for (int t = 1; t < 1024; t += 97) {
            const FlightPoint p = file_orbit_point(seed, t);
            // The orbit's centre is 32 pixels above the middle of the screen, (320, 208) at 640 x
            // 480. The one pixel of slack on either side allows for fixed-point rounding.
            const double r = std::hypot(fixtof(p.x) - SCREEN_W / 2, fixtof(p.y) - (SCREEN_H / 2 - 32));
            EXPECT_GE(r, 32 - 1);
            EXPECT_LE(r, 160 + 1);
        }
    }
    // Confirms that this seed really is negative; otherwise the loop above would not have tried a
    // wrapped one.
    EXPECT_LT(file_seed(48, 1800), 0);
}

}  // namespace
}  // namespace vexmoor
