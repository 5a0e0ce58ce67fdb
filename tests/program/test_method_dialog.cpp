// test_method_dialog.cpp -- the strategy list, its descriptions and the dialog's layout.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "program/method_dialog.h"
#include "shell/shell.h"

namespace vexmoor {
namespace {

// Checks the strategy dialog through its global parts: the list getter, the description texts and
// the two dialog procedures. The list's selected row, d1, is shared state: the description box
// draws the text of that row, and the list asks for a redraw when the row moves. The tests that
// change d1 put it back before they end.
TEST(MethodList, GetterReportsFiveRowsAndTheirTexts)
{
    int size = -1;
    // An index of -1 asks for the row count, which comes back through size; the returned pointer
    // is then null.
    EXPECT_EQ(method_list_getter(-1, &size), nullptr);
    EXPECT_EQ(size, 5);
    const char* expected[] = {"Double buffered", "Page flipping", "Synced flips", "Triple buffered",
                              "Dirty rectangles"};
    for (int row = 0; row < 5; row++) EXPECT_STREQ(method_list_getter(row, &size), expected[row]);
}

TEST(MethodList, RowsMapToTheStrategies)
{
    EXPECT_EQ(METHOD_DOUBLE_BUFFERED, 1);
    EXPECT_EQ(METHOD_PAGE_FLIPPING, 2);
    EXPECT_EQ(METHOD_SYNCED_FLIPPING, 3);
    EXPECT_EQ(METHOD_TRIPLE_BUFFERED, 4);
    EXPECT_EQ(METHOD_DIRTY_RECTANGLES, 5);
    // List rows count from 0 and strategies from 1, so row 4 stands for METHOD_DIRTY_RECTANGLES,
    // 5.
    EXPECT_EQ(method_dialog[METHOD_DIALOG_LIST].d1, 4) << "the dialog starts on Dirty rectangles";
}

TEST(MethodDescriptions, LineCountsAndLastLines)
{
    struct Row {
        int lines;
        const char* first;
        const char* last;
    } rows[] = {
        {4, "Draws onto a memory bitmap,", "image across to the screen."},
        {6, "Uses two pages of video", "pages."},
        {6, "This is basically the same", "and not under win95."},
        {6, "Uses three pages of video", "mode-X with retrace sync."},
        {6, "This is similar to double", "to be done."},
    };
    for (int r = 0; r < METHOD_COUNT; r++) {
        int n = 0;
        while (method_descriptions[r][n]) n++;
        EXPECT_EQ(n, rows[r].lines) << "row " << r;
        EXPECT_STREQ(method_descriptions[r][0], rows[r].first);
        EXPECT_STREQ(method_descriptions[r][n - 1], rows[r].last);
    }
}

TEST(MethodDescriptions, DrawsTheSelectedRowsLinesIntoItsBox)
{
    DIALOG& description = method_dialog[3];
    description.x = 16;
    description.y = 90;
    description.fg = makecol(255, 255, 255);
    description.bg = makecol(0, 0, 255);
    const int saved = method_dialog[METHOD_DIALOG_LIST].d1;
    method_dialog[METHOD_DIALOG_LIST].d1 = 0;  // "Double buffered": four lines
    // Red is neither the text nor the box colour, so a pixel drawn outside the box would show.
    clear_to_color(screen, makecol(255, 0, 0));
    EXPECT_EQ(method_description_proc(MSG_DRAW, &description, 0), D_O_K);

    auto has_white_in_row = [&](int y) {
        for (int x = 16; x < 16 + 248; x++)
            if (getpixel(screen, x, y) == description.fg) return true;
        return false;
    };
    bool text_rows[6] = {};
    for (int line = 0; line < 6; line++)
        for (int y = 90 + 8 * line; y < 90 + 8 * line + 8; y++) text_rows[line] |= has_white_in_row(y);
    EXPECT_TRUE(text_rows[0] && text_rows[3]);
    EXPECT_FALSE(text_rows[4] || text_rows[5]) << "only four lines for this row";
    EXPECT_EQ(getpixel(screen, 16 + 247, 90 + 47), description.bg) << "the box is filled";
    EXPECT_EQ(getpixel(screen, 16 + 248, 90 + 48), makecol(255, 0, 0)) << "nothing outside the box";
    method_dialog[METHOD_DIALOG_LIST].d1 = saved;
}

TEST(MethodListProc, AsksForARedrawOnlyWhenTheSelectionMoves)
{
    DIALOG& list = method_dialog[METHOD_DIALOG_LIST];
    const int saved = list.d1;
    list.d1 = 4;
    // Allegro passes a key with its scancode in the high byte, hence the shift by 8; the ASCII
    // half stays 0.
    EXPECT_EQ(method_list_proc(MSG_CHAR, &list, KEY_UP << 8) & D_REDRAW, D_REDRAW);
    EXPECT_EQ(list.d1, 3);
    EXPECT_EQ(method_list_proc(MSG_IDLE, &list, 0) & D_REDRAW, 0);
    list.d1 = saved;
}

}  // namespace
}  // namespace vexmoor
