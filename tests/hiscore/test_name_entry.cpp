// test_name_entry.cpp -- the name entry after a game, driven frame by frame with simulated key presses as
// the game loop drives it: which scores open it, what reaches the field, what enters the table and the file.
// Built on GoogleTest.
#include "hiscore/hiscore.h"
#include "hiscore/name_entry.h"
#include "tests/hiscore/hiscore_test_support.h"

namespace vexmoor::test {

namespace {

constexpr int FRAME_LIMIT = 200;  // a running entry that never ends fails the test instead of hanging it

class NameEntryTest : public HiscoreFolderTest {
protected:
    void SetUp() override
    {
        HiscoreFolderTest::SetUp();
        previous_table_ = hiscore_table;
        table_ = new HiscoreTable();
        hiscore_table = table_;
        frame_ = create_bitmap(SCREEN_W, SCREEN_H);
        ASSERT_NE(frame_, nullptr);
        clear_bitmap(frame_);
    }
    void TearDown() override
    {
        destroy_bitmap(frame_);
        delete table_;
        hiscore_table = previous_table_;
        clear_keybuf();
        HiscoreFolderTest::TearDown();
    }

    static void type(const char* text)
    {
        for (const char* p = text; *p; p++) simulate_ukeypress(static_cast<unsigned char>(*p), 0);
    }
    static void press_enter() { simulate_ukeypress('\r', KEY_ENTER); }
    static void press_escape() { simulate_ukeypress(27, KEY_ESC); }

    // The text in the edit field now.
    static std::string field_text() { return static_cast<const char*>(name_entry_dialog[0].dp); }

    // One frame as the game loop runs it; checks that the library's screen is left as it was.
    int frame()
    {
        BITMAP* const real_screen = screen;
        const int result = hiscore_entry_frame(frame_);
        EXPECT_EQ(screen, real_screen);
        return result;
    }

    // Frames until the entry closes; the number of frames that reported it still open.
    int run_to_end()
    {
        int open_frames = 0;
        while (frame() != 0 && open_frames < FRAME_LIMIT) open_frames++;
        EXPECT_LT(open_frames, FRAME_LIMIT) << "the entry never closed";
        return open_frames;
    }

    // The row the file holds for score, as a freshly started game would load it.
    static std::optional<std::string> saved_name_for(int score)
    {
        HiscoreTable loaded;
        for (const HiscoreEntry& row : loaded.entries)
            if (row.score == score) return std::string(row.name);
        return std::nullopt;
    }

    HiscoreTable* table_ = nullptr;
    BITMAP* frame_ = nullptr;

private:
    HiscoreTable* previous_table_ = nullptr;
};

struct NoEntryCase {
    const char* what;
    int row9;
    int score;
};

const NoEntryCase NO_ENTRY_CASES[] = {
    {"score equal to row 9", 500, 500},
    {"score below row 9", 500, 499},
    {"zero into an empty table", 0, 0},
};

class NameEntryNotOpenedTest : public NameEntryTest, public testing::WithParamInterface<NoEntryCase> {};

TEST_P(NameEntryNotOpenedTest, ReturnsZeroAtOnceAndChangesNothing)
{
    const NoEntryCase& c = GetParam();
    if (c.row9 != 0)
        for (int r = 0; r < HISCORE_ROWS; r++) set_row(*table_, r, "Old", c.row9 + (HISCORE_ROWS - 1 - r));
    HiscoreEntry before[HISCORE_ROWS];
    std::memcpy(before, table_->entries, sizeof before);

    start_hiscore_entry(c.score);
    EXPECT_EQ(table_->pending_score, -1);
    EXPECT_EQ(table_->dialog_player, nullptr);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(std::memcmp(table_->entries, before, sizeof before), 0);
    EXPECT_FALSE(file_exists(HISCORE_FILE_NAME));
}

INSTANTIATE_TEST_SUITE_P(Scores, NameEntryNotOpenedTest, testing::ValuesIn(NO_ENTRY_CASES), CaseName());

TEST_F(NameEntryTest, OpensCentredWithAWhitePromptAndEditField)
{
    start_hiscore_entry(1);  // the smallest score that enters an empty table
    EXPECT_EQ(table_->pending_score, 1);
    const DIALOG& edit = name_entry_dialog[0];
    const DIALOG& prompt = name_entry_dialog[1];
    EXPECT_EQ(edit.x, 64);  // at 640 x 480
    EXPECT_EQ(edit.y, 234);
    EXPECT_EQ(prompt.x, 64);
    EXPECT_EQ(prompt.y, 204);
    EXPECT_EQ(edit.fg, makecol(255, 255, 255));
    EXPECT_EQ(prompt.fg, makecol(255, 255, 255));
    EXPECT_EQ(edit.dp, table_->name_buffer);
    EXPECT_GE(static_cast<int>(sizeof table_->name_buffer), (edit.d1 + 1) * uwidth_max(U_CURRENT));
    EXPECT_EQ(frame(), -1);
}

TEST_F(NameEntryTest, TypedNameEntersTheTableAndTheFileAtOnce)
{
    set_row(*table_, 0, "Champion", 9000);
    type("XY");  // typed during the GAME OVER box: must not reach the field
    start_hiscore_entry(4000);
    type("Ace");
    press_enter();
    run_to_end();

    EXPECT_STREQ(table_->entries[1].name, "Ace");
    EXPECT_EQ(table_->entries[1].score, 4000);
    EXPECT_EQ(saved_name_for(4000), "Ace");
    EXPECT_EQ(table_->pending_score, -1);
    EXPECT_EQ(frame(), 0) << "closed until the next entry starts";
    EXPECT_TRUE(plain_file_reads());
}

struct EndingCase {
    const char* what;
    const char* typed;
    void (*end)();
    const char* stored;
};

const EndingCase ENDINGS[] = {
    {"enter on an empty field", "", [] { simulate_ukeypress('\r', KEY_ENTER); }, ""},
    {"escape keeps what was typed", "Jo", [] { simulate_ukeypress(27, KEY_ESC); }, "Jo"},
};

class NameEntryEndingTest : public NameEntryTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(NameEntryEndingTest, StoresTheFieldWithTheScore)
{
    const EndingCase& c = GetParam();
    start_hiscore_entry(1500);
    type(c.typed);
    c.end();
    run_to_end();
    EXPECT_STREQ(table_->entries[0].name, c.stored);
    EXPECT_EQ(table_->entries[0].score, 1500);
    EXPECT_EQ(saved_name_for(1500), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Keys, NameEntryEndingTest, testing::ValuesIn(ENDINGS), CaseName());

TEST_F(NameEntryTest, AtMostTwoKeysAreTakenPerFrame)
{
    start_hiscore_entry(700);
    type("ABCDEF");
    press_enter();
    int frames = 0;
    while (frame() != 0 && frames < FRAME_LIMIT) {
        frames++;
        EXPECT_LE(static_cast<int>(field_text().size()), 2 * frames) << "after frame " << frames;
    }
    EXPECT_GE(frames, 3) << "seven keys need at least four frames of two updates";
    EXPECT_STREQ(table_->entries[0].name, "ABCDEF");
}

TEST_F(NameEntryTest, DrawsIntoTheFrameBitmapNotTheScreen)
{
    clear_bitmap(screen);
    start_hiscore_entry(300);
    ASSERT_EQ(frame(), -1);

    const int white = makecol(255, 255, 255);
    auto white_pixels = [white](BITMAP* bitmap, int x0, int y0, int w, int h) {
        int count = 0;
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) count += getpixel(bitmap, x, y) == white;
        return count;
    };
    EXPECT_GT(white_pixels(frame_, 64, 204, 512, 8), 0) << "the prompt";
    EXPECT_EQ(white_pixels(screen, 0, 0, SCREEN_W, SCREEN_H), 0);

    // The next frame draws both objects again over a fresh picture.
    clear_bitmap(frame_);
    ASSERT_EQ(frame(), -1);
    EXPECT_GT(white_pixels(frame_, 64, 204, 512, 8), 0) << "the prompt, redrawn";
    EXPECT_GT(white_pixels(frame_, 64, 234, 512, 12), 0) << "the edit field, redrawn";
    press_escape();
    run_to_end();
}

}  // namespace

}  // namespace vexmoor::test
