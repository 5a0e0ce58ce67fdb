// test_hiscore_table.cpp -- which scores enter the table, where they land, how names are cut, and the
// table drawn on the title screen with its greys, positions and recorded rectangles.
// Built on GoogleTest.
#include <algorithm>

#include "base/base.h"
#include "hiscore/hiscore.h"
#include "present/present.h"
#include "shell/shell.h"
#include "tests/hiscore/hiscore_test_support.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {

namespace {

// Rows scoring row9 + 900, row9 + 800, ... row9, named "R0" ... "R9".
void fill_rows(HiscoreTable& table, int row9)
{
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const std::string name = "R" + std::to_string(r);
        set_row(table, r, name.c_str(), row9 + (HISCORE_ROWS - 1 - r) * 100);
    }
}

struct InsertCase {
    const char* what;
    bool empty_table;  // all rows zero instead of fill_rows
    int row9;
    int score;
    int landing_row;  // where the new row must end up; -1: the table must not change
};

const InsertCase INSERT_CASES[] = {
    {"equal to row 9", false, 500, 500, -1},
    {"one above row 9", false, 500, 501, 9},
    {"between rows", false, 500, 950, 5},
    {"above all", false, 500, 5000, 0},
    {"below row 9", false, 500, 20, -1},
    {"zero into an empty table", true, 0, 0, -1},
    {"one into an empty table", true, 0, 1, 0},
    {"negative into an empty table", true, 0, -100, -1},
};

class HiscoreInsertTest : public HiscoreFolderTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(HiscoreInsertTest, EntersOnlyAboveRow9AndKeepsTheRowsSorted)
{
    const InsertCase& c = GetParam();
    HiscoreTable table;
    if (!c.empty_table) fill_rows(table, c.row9);
    HiscoreEntry before[HISCORE_ROWS];
    std::memcpy(before, table.entries, sizeof before);

    table.insert("New", c.score);
    EXPECT_EQ(table.last_insert_row, c.landing_row) << "the row a game's recording follows";

    if (c.landing_row < 0) {
        EXPECT_EQ(std::memcmp(table.entries, before, sizeof table.entries), 0);
        EXPECT_FALSE(file_exists(HISCORE_FILE_NAME)) << "nothing entered, nothing saved";
        return;
    }
    EXPECT_STREQ(table.entries[c.landing_row].name, "New");
    EXPECT_EQ(table.entries[c.landing_row].score, c.score);
    for (int r = 0; r + 1 < HISCORE_ROWS; r++) EXPECT_GE(table.entries[r].score, table.entries[r + 1].score);
    // Row 9 was pushed out; every other old row is still there.
    for (int r = 0; r < HISCORE_ROWS - 1; r++) {
        const HiscoreEntry& old = before[r];
        const bool kept = std::any_of(std::begin(table.entries), std::end(table.entries), [&](const HiscoreEntry& e) {
            return e.score == old.score && std::strcmp(e.name, old.name) == 0;
        });
        EXPECT_TRUE(kept) << "row " << r << " lost";
    }
    HiscoreTable reloaded;  // the new row was saved at once
    EXPECT_EQ(std::memcmp(reloaded.entries, table.entries, sizeof table.entries), 0);
    EXPECT_TRUE(plain_file_reads());
}

INSTANTIATE_TEST_SUITE_P(Scores, HiscoreInsertTest, testing::ValuesIn(INSERT_CASES), CaseName());

// ---- Rows with equal scores ----

struct TieCase {
    const char* what;
    int scores[HISCORE_ROWS];  // rows named "A", "B", ... "J" in this order, each with recording 100 + row
    const char* name;          // the new row, with recording 999
    int score;
    const char* order;         // the names of the rows afterwards, one letter each ('N': the new row)
    int landing_row;
};
void PrintTo(const TieCase& c, std::ostream* out) { *out << c.what; }

const TieCase TIE_CASES[] = {
    {"a tie lands below the equal rows, which keep their order",
     {900, 500, 500, 500, 400, 300, 200, 100, 50, 10}, "N", 500, "ABCDNEFGHI", 4},
    {"same name and score as the row above it", {900, 800, 500, 400, 300, 200, 100, 50, 20, 10}, "C", 500,
     "ABCNDEFGHI", 3},
    {"a whole table of one score", {70, 70, 70, 70, 70, 70, 70, 70, 70, 60}, "N", 70, "ABCDEFGHIN", 9},
    {"ties below the new row move down together", {900, 800, 300, 300, 300, 300, 200, 100, 50, 10}, "N", 600,
     "ABNCDEFGHI", 2},
    {"of two rows tied at the bottom the lower drops out", {900, 800, 700, 600, 500, 400, 300, 200, 100, 100},
     "N", 150, "ABCDEFGHNI", 8},
    // A file the game did not write may hold its rows in any order: row 9 makes way as always, and the rows
    // end up sorted, each with its recording.
    {"a table left out of order is sorted", {100, 900, 300, 700, 500, 200, 800, 400, 600, 50}, "N", 650,
     "BGDNIEHCFA", 3},
    {"out of order, the new row lands by its score", {10, 20, 30, 40, 50, 60, 70, 80, 90, 5}, "N", 45,
     "IHGFENDCBA", 5},
};

class HiscoreTieTest : public HiscoreFolderTest, public testing::WithParamInterface<TieCase> {};

// A new row goes in below every row scoring as much, the rows below it move one down with their recordings,
// and last_insert_row is the new row even when an older one has the same name and score.
TEST_P(HiscoreTieTest, TiedRowsKeepTheirOrderAndTheNewRowIsTheOneFollowed)
{
    const TieCase& c = GetParam();
    HiscoreTable table;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const char name[2] = {static_cast<char>('A' + r), '\0'};
        set_row(table, r, name, c.scores[r]);
        table.recordings[r] = 100 + r;
    }
    table.insert(c.name, c.score, 999);
    EXPECT_EQ(table.last_insert_row, c.landing_row);
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const char letter = c.order[r];
        const bool is_new = letter == 'N';
        const std::string expected_name = is_new ? c.name : std::string(1, letter);
        EXPECT_EQ(table.entries[r].name, expected_name) << "row " << r;
        EXPECT_EQ(table.entries[r].score, is_new ? c.score : c.scores[letter - 'A']) << "row " << r;
        EXPECT_EQ(table.recordings[r], is_new ? 999u : 100u + (letter - 'A')) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Ties, HiscoreTieTest, testing::ValuesIn(TIE_CASES), CaseName());

using HiscoreTableTest = HiscoreFolderTest;

TEST_F(HiscoreTableTest, LongNamesAreCutToWholeCharactersWithin63Bytes)
{
    struct NameCase {
        std::string name;
        std::string stored;
    };
    std::string two_byte_chars;
    for (int i = 0; i < 40; i++) two_byte_chars += "\xc3\xa9";  // 40 x e-acute, 80 bytes
    const NameCase cases[] = {
        {std::string(70, 'a'), std::string(63, 'a')},
        {std::string(63, 'b'), std::string(63, 'b')},
        {two_byte_chars, two_byte_chars.substr(0, 62)},  // 31 whole characters; half of one never
    };
    for (const NameCase& c : cases) {
        {
            HiscoreTable table;
            table.insert(c.name.c_str(), 10);
            EXPECT_EQ(std::string(table.entries[0].name), c.stored);
            EXPECT_EQ(table.entries[0].score, 10);
        }
        std::remove(HISCORE_FILE_NAME);  // the next case starts from an empty table again
    }
}

// ---- Drawing ----

struct DrawCase {
    const char* what;
    int width, height;
    int rows_set;             // rows 0 .. rows_set-1 get scores
    bool row_after_gap;       // row rows_set stays zero and the row after it gets a score
    int rows_drawn;
};

const DrawCase DRAW_CASES[] = {
    {"three rows then a gap", 640, 480, 3, true, 3},
    {"full table", 640, 480, 10, false, 10},
    {"empty table", 640, 480, 0, false, 0},
    {"three rows on a small screen", 320, 240, 3, true, 3},
};

class HiscoreDrawTest : public HiscoreFolderTest, public testing::WithParamInterface<DrawCase> {
protected:
    void SetUp() override
    {
        HiscoreFolderTest::SetUp();
        ASSERT_TRUE(set_test_mode(GetParam().width, GetParam().height));
    }
    void TearDown() override
    {
        force_dirty_tracking = 0;
        restore_default_mode();
        HiscoreFolderTest::TearDown();
    }
};

// True when mark_dirty records anything here (it records nothing before the dirty lists are built).
bool mark_dirty_records()
{
    force_dirty_tracking = 1;
    dirty_list.count = 0;
    mark_dirty(1, 2, 3, 4);
    const bool recorded = dirty_list.count == 1;
    dirty_list.count = 0;
    return recorded;
}

TEST_P(HiscoreDrawTest, DrawsRowsDownToTheFirstEmptyOneInFadingGreys)
{
    const DrawCase& c = GetParam();
    HiscoreTable table;
    const char* names[HISCORE_ROWS] = {"Ace", "Bo", "Cyrus the Great", "D", "Eve", "F", "Gus", "H", "Ida", "J"};
    for (int r = 0; r < c.rows_set; r++) set_row(table, r, names[r], 9000 - r * 700);
    if (c.row_after_gap) set_row(table, c.rows_set + 1, "Hidden", 5);

    const int background = makecol(0, 0, 128);
    BITMAP* drawn = create_bitmap(SCREEN_W, SCREEN_H);
    BITMAP* expected = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_TRUE(drawn && expected);
    clear_to_color(drawn, background);
    clear_to_color(expected, background);
    const bool tracking = mark_dirty_records();
    text_mode(0);  // the table must set a transparent background itself

    table.draw(drawn, mark_dirty);
    EXPECT_EQ(text_background(), -1);

    // The picture the layout asks for: names end 72 pixels from the right edge, an 8-character score
    // column starts 64 pixels from it, rows 20 pixels apart from (SCREEN_H - 200) / 2 down, greys 255,
    // 235, ..., no background behind the text.
    for (int r = 0; r < c.rows_drawn; r++) {
        const int grey = 255 - 20 * r;
        const int colour = makecol(grey, grey, grey);
        const int y = (SCREEN_H - 200) / 2 + 20 * r;
        textout_right_ex(expected, font, table.entries[r].name, SCREEN_W - 72, y, colour, -1);
        textprintf_ex(expected, font, SCREEN_W - 64, y, colour, -1, "%8d", static_cast<int>(table.entries[r].score));
    }
    int differing = 0;
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++) differing += getpixel(drawn, x, y) != getpixel(expected, x, y);
    EXPECT_EQ(differing, 0);

    if (tracking) {
        ASSERT_EQ(dirty_list.count, c.rows_drawn);
        for (int r = 0; r < c.rows_drawn; r++) {
            const int length = text_length(font, table.entries[r].name);
            const DirtyRect& rect = dirty_list.rects[r];
            EXPECT_EQ(rect.x, SCREEN_W - 76 - length) << "row " << r;
            EXPECT_EQ(rect.y, (SCREEN_H - 200) / 2 + 20 * r) << "row " << r;
            EXPECT_EQ(rect.w, length + 80) << "row " << r;
            EXPECT_EQ(rect.h, 8) << "row " << r;
        }
        dirty_list.count = 0;
    }
    destroy_bitmap(drawn);
    destroy_bitmap(expected);
    if (!tracking) GTEST_SKIP() << "pixels checked; mark_dirty records nothing in this build, rectangles unchecked";
}

INSTANTIATE_TEST_SUITE_P(Tables, HiscoreDrawTest, testing::ValuesIn(DRAW_CASES), CaseName());

TEST_F(HiscoreTableTest, DrawHiscoresDrawsTheSharedTable)
{
    HiscoreTable table;
    set_row(table, 0, "Shared", 1234);
    HiscoreTable* previous = hiscore_table;
    hiscore_table = &table;
    BITMAP* bitmap = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_NE(bitmap, nullptr);
    clear_bitmap(bitmap);
    draw_hiscores(bitmap, mark_dirty);
    hiscore_table = previous;

    const int white = makecol(255, 255, 255);
    const int top = (SCREEN_H - 200) / 2;
    int lit = 0;
    for (int y = top; y < top + 8; y++)
        for (int x = 0; x < SCREEN_W; x++) lit += getpixel(bitmap, x, y) == white;
    EXPECT_GT(lit, 0);
    destroy_bitmap(bitmap);
}

}  // namespace

}  // namespace vexmoor::test
