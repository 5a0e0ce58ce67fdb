// test_screen_note.cpp -- the note at the bottom of the screen always fits the screen: the longest notes the
// game shows are broken into lines at spaces, or inside a long path, and shortened with "..." past three
// lines; a note that fits is drawn as one line, pixel for pixel as before the lines came.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "present/present.h"
#include "present/screen_note.h"

namespace vexmoor {
namespace {

constexpr int SMALL_W = 320;
constexpr int SMALL_H = 200;
constexpr int LINE_WIDTH = SMALL_W - 8;  // the note's box leaves 4 pixels of black on either side

std::string without_spaces(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string joined(const NoteLines& lines)
{
    std::string all;
    for (int k = 0; k < lines.count; k++) all += lines.line[k];
    return all;
}

// The longest notes the game shows, as they come at 320 x 200.
TEST(ScreenNote, TheLongestNotesAreBrokenIntoLinesThatFitAndLoseNothing)
{
    const std::string screenshot_saved =
        "Screenshot saved: ~/Pictures/Vexmoor II/2026-12-17 09-30-05 (2).png";
    const std::string deep_path = "Screenshot not saved: /home/player/a-very-long-folder-name-for-pictures/Vexmoor";
    struct Case {
        std::string text;
        int lines;
    } cases[] = {
        {"Sound off (M)", 1},
        {std::string(LINE_WIDTH / 8, 'x'), 1},  // exactly a line
        {"Settings and scores cannot be kept: the folders are read-only", 2},
        {"Could not switch to fullscreen: the display offers no fullscreen mode of 320 x 200", 3},
        {screenshot_saved, 2},
        {deep_path, 3},
    };
    for (const Case& c : cases) {
        NoteLines lines;
        lay_out_note(c.text.c_str(), font, LINE_WIDTH, &lines);
        EXPECT_EQ(lines.count, c.lines) << c.text;
        for (int k = 0; k < lines.count; k++) {
            EXPECT_LE(text_length(font, lines.line[k]), LINE_WIDTH) << c.text << ", line " << k;
            EXPECT_GT(std::string(lines.line[k]).size(), 0u) << c.text << ", line " << k;
            EXPECT_NE(lines.line[k][0], ' ') << "a line starts with its word: " << lines.line[k];
        }
        EXPECT_EQ(without_spaces(joined(lines)), without_spaces(c.text)) << "nothing lost or added";
    }
    NoteLines lines;
    lay_out_note("Settings and scores cannot be kept: the folders are read-only", font, LINE_WIDTH, &lines);
    EXPECT_STREQ(lines.line[0], "Settings and scores cannot be kept: the") << "broken at the last space that fits";
    EXPECT_STREQ(lines.line[1], "folders are read-only");
}

TEST(ScreenNote, ANoteLongerThanThreeLinesEndsInAnEllipsis)
{
    const std::string text(NOTE_SIZE - 1, 'y');  // the longest note, a path without spaces
    NoteLines lines;
    lay_out_note(text.c_str(), font, LINE_WIDTH, &lines);
    ASSERT_EQ(lines.count, NOTE_LINES);
    const std::string last = lines.line[NOTE_LINES - 1];
    EXPECT_EQ(last.substr(last.size() - 3), "...");
    EXPECT_LE(text_length(font, lines.line[NOTE_LINES - 1]), LINE_WIDTH);
    EXPECT_EQ(last.size(), static_cast<std::size_t>(LINE_WIDTH / 8)) << "as much as fits before the dots";

    lay_out_note("", font, LINE_WIDTH, &lines);
    EXPECT_EQ(lines.count, 0) << "no text, no line";
    lay_out_note("a                                                                              b", font,
                 LINE_WIDTH, &lines);
    EXPECT_EQ(lines.count, 2);
    EXPECT_STREQ(lines.line[1], "b") << "the spaces at a break are dropped";
}

int white_pixels_in_columns(BITMAP* b, int from, int to)
{
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = from; x < to; x++)
            if (getpixel(b, x, y) == makecol(255, 255, 255)) n++;
    return n;
}

// Drawn on a 320 x 200 screen: inside the picture, the black box clear of its edges, every line's text whole.
TEST(ScreenNote, DrawnOnTheSmallestScreenTheNoteStaysInsideIt)
{
    BITMAP* small = create_bitmap(SMALL_W, SMALL_H);
    ASSERT_NE(small, nullptr);
    const char* texts[] = {
        "Settings and scores cannot be kept: the folders are read-only",
        "Screenshot saved: ~/Pictures/Vexmoor II/2026-12-17 09-30-05 (2).png",
        ("Could not switch to fullscreen: the display offers no fullscreen mode of 320 x 200 at 16 bits per "
         "pixel, and the window stays as it was"),
    };
    for (const char* text : texts) {
        clear_to_color(small, makecol(0, 0, 255));
        show_screen_note(text, 5000);
        draw_screen_note(small);
        NoteLines lines;
        lay_out_note(text, font, LINE_WIDTH, &lines);
        int expected = 0;
        for (int k = 0; k < lines.count; k++) {
            BITMAP* one = create_bitmap(text_length(font, lines.line[k]), 8);
            clear_to_color(one, 0);
            textout_ex(one, font, lines.line[k], 0, 0, makecol(255, 255, 255), -1);
            expected += white_pixels_in_columns(one, 0, one->w);
            destroy_bitmap(one);
        }
        EXPECT_EQ(white_pixels_in_columns(small, 0, SMALL_W), expected) << "every line whole: " << text;
        EXPECT_EQ(white_pixels_in_columns(small, 0, 4), 0) << text;
        EXPECT_EQ(white_pixels_in_columns(small, SMALL_W - 4, SMALL_W), 0) << text;
        const int top = SMALL_H - 40 - (lines.count - 1) * 10 - 3;
        EXPECT_EQ(getpixel(small, SMALL_W / 2, top), makecol(0, 0, 0)) << "the box over the first line: " << text;
        EXPECT_EQ(getpixel(small, SMALL_W / 2, top - 1), makecol(0, 0, 255)) << "nothing above it: " << text;
        EXPECT_EQ(getpixel(small, SMALL_W / 2, SMALL_H - 40 + 8 + 3), makecol(0, 0, 255)) << "nothing below it";
    }
    show_screen_note("", 0);
    destroy_bitmap(small);
}

// A note that fits is the one line it always was: its box and text where they were drawn before.
TEST(ScreenNote, ANoteThatFitsIsDrawnAsBefore)
{
    BITMAP* drawn = create_bitmap(SCREEN_W, SCREEN_H);
    BITMAP* before = create_bitmap(SCREEN_W, SCREEN_H);
    ASSERT_TRUE(drawn && before);
    const char* text = "Screenshot saved: ~/Pictures/Vexmoor II/2026-12-17 09-30-05.png";
    clear_to_color(drawn, makecol(0, 0, 255));
    clear_to_color(before, makecol(0, 0, 255));
    show_screen_note(text, 5000);
    draw_screen_note(drawn);
    const int width = text_length(font, text);
    const int x = SCREEN_W / 2 - width / 2;
    const int y = SCREEN_H - 40;
    rectfill(before, x - 4, y - 3, x + width + 3, y + 8 + 2, makecol(0, 0, 0));
    textout_ex(before, font, text, x, y, makecol(255, 255, 255), -1);
    int differing = 0;
    for (int py = 0; py < SCREEN_H; py++)
        for (int px = 0; px < SCREEN_W; px++)
            if (getpixel(drawn, px, py) != getpixel(before, px, py)) differing++;
    EXPECT_EQ(differing, 0);
    show_screen_note("", 0);
    destroy_bitmap(drawn);
    destroy_bitmap(before);
}

}  // namespace
}  // namespace vexmoor
