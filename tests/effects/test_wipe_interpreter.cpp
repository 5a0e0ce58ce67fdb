// test_wipe_interpreter.cpp -- the wipe language: what the four scripts draw at two screen sizes, the wait
// for the beat, the choice of script, and safe handling of malformed and random texts.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "effects/wipe_interpreter.h"
#include "shell/shell.h"
#include "tests/effects/wipe_recorder.h"

namespace vexmoor::test {
namespace {

// Runs text from a heap copy without a terminator, so a read past its end is caught by the sanitizers.
int run_text(const std::string& text, WipeRecorder& recorder, int w = 640, int h = 480)
{
    // For an empty text data() may be null, so the interpreter has to look at the length before it
    // reads.
    std::vector<char> copy(text.begin(), text.end());
    return interpret_wipe(copy.data(), copy.size(), w, h, recorder);
}

int pause_total(const WipeRecorder& recorder)
{
    int total = 0;
    for (int ms : recorder.pauses) total += ms;
    return total;
}

TEST(WipeScripts, HaveTheirExactLengths)
{
    // Blanks count towards the lengths, and the two searches below pin the places where several
    // stand together, so a script that is tidied up fails here.
    const std::size_t lengths[WIPE_SCRIPT_COUNT] = {62, 57, 86, 89};
    for (int i = 0; i < WIPE_SCRIPT_COUNT; ++i) EXPECT_EQ(std::strlen(wipe_scripts[i]), lengths[i]) << i;
    EXPECT_NE(std::strstr(wipe_scripts[2], "CxSy1        ! "), nullptr);
    EXPECT_NE(std::strstr(wipe_scripts[2], "{ ~  }"), nullptr);
}

struct CoverageCase {
    int script, w, h;
    // The figures follow from squares placed 32 pixels apart. At 800 x 600, script 0 needs 25
    // columns and 19 rows, 475 squares, the last row running over the lower edge. Script 3 fits 18
    // rows counted from the bottom, 450 squares, and leaves 600 - 18 * 32 = 24 rows at the top.
    // Where a script pauses, the total is 5 ms a rectangle.
    std::size_t rects;   // rectangles drawn
    int pauses_ms;       // total pause time
    int untouched_rows;  // rows at the top left as they were
};

class WipeCoverage : public testing::TestWithParam<CoverageCase> {};

TEST_P(WipeCoverage, DrawsItsPatternOverTheScreen)
{
    const CoverageCase& c = GetParam();
    WipeRecorder recorder;
    recorder.canvas = create_bitmap_ex(8, c.w, c.h);
    ASSERT_NE(recorder.canvas, nullptr);
    // Colour 1 marks what has not been drawn; the wipe paints in 0. Counting the wrong pixels
    // gives one failure at most, not one for each pixel.
    clear_to_color(recorder.canvas, 1);
    EXPECT_EQ(run_text(wipe_scripts[c.script], recorder, c.w, c.h), 0);
    EXPECT_EQ(recorder.rects.size(), c.rects);
    EXPECT_EQ(pause_total(recorder), c.pauses_ms);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) wrong += getpixel(recorder.canvas, x, y) != (y < c.untouched_rows ? 1 : 0);
    EXPECT_EQ(wrong, 0);
    destroy_bitmap(recorder.canvas);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WipeCoverage,
                         testing::Values(CoverageCase{0, 640, 480, 300, 1500, 0}, CoverageCase{1, 640, 480, 4800, 0, 0},
                                         CoverageCase{2, 640, 480, 480, 2400, 0}, CoverageCase{3, 640, 480, 300, 1500, 0},
                                         CoverageCase{0, 800, 600, 475, 2375, 0}, CoverageCase{1, 800, 600, 7800, 0, 0},
                                         CoverageCase{2, 800, 600, 600, 3000, 0}, CoverageCase{3, 800, 600, 450, 2250, 24}),
                         [](const testing::TestParamInfo<CoverageCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so the script and the size are both
                             // part of it, as in script3_800x600.
                             return "script" + std::to_string(info.param.script) + "_" + std::to_string(info.param.w) +
                                    "x" + std::to_string(info.param.h);
                         });

TEST(WipeScripts, SquaresRunLeftToRightFromTheTopOrRightToLeftFromTheBottom)
{
    WipeRecorder forward, backward;
    run_text(wipe_scripts[0], forward);
    run_text(wipe_scripts[3], backward, 800, 600);
    ASSERT_EQ(forward.rects.size(), 300u);
    ASSERT_EQ(backward.rects.size(), 450u);
    EXPECT_EQ(forward.rects[0].x1, 0);
    EXPECT_EQ(forward.rects[1].x1, 32);
    // Twenty squares fill a row of 640 pixels, so number 20 is the first of the second row.
    EXPECT_EQ(forward.rects[20].y1, 32);
    EXPECT_EQ(forward.rects[0].x2 - forward.rects[0].x1, 32);  // 33 pixels, both corners included
    EXPECT_EQ(backward.rects[0].x1, 768);
    // The last row starts at 600 - 32 = 568, and 17 steps of 32 up from there end at 24, which is
    // where the final square lies.
    EXPECT_EQ(backward.rects[0].y1, 568);
    EXPECT_EQ(backward.rects[1].x1, 736);
    EXPECT_EQ(backward.rects.back().x1, 0);
    EXPECT_EQ(backward.rects.back().y1, 24);
}

TEST(WipeScripts, LinesCoverEvenRowsThenOddRows)
{
    WipeRecorder recorder;
    run_text(wipe_scripts[2], recorder);
    ASSERT_EQ(recorder.rects.size(), 480u);
    EXPECT_EQ(recorder.rects[0].y1, 0);
    EXPECT_EQ(recorder.rects[239].y1, 478);
    EXPECT_EQ(recorder.rects[240].y1, 1);
    EXPECT_EQ(recorder.rects[479].y1, 479);
    for (const WipeRect& r : recorder.rects) {
        EXPECT_EQ(r.x1, 0);
        EXPECT_EQ(r.x2, 639);
        EXPECT_EQ(r.y1, r.y2);
    }
}

TEST(WipeScripts, AKeyBeforeACommandInterruptsAtThatStep)
{
    for (int script = 0; script < WIPE_SCRIPT_COUNT; ++script) {
        WipeRecorder at_once, later;
        // The recorder reports a key at the test with this number. With 1 the script must stop
        // before its first rectangle; with 40 the count of exactly 40 tests shows that nothing
        // asks again once the key has been seen.
        at_once.key_on_test = 1;
        later.key_on_test = 40;
        EXPECT_EQ(run_text(wipe_scripts[script], at_once), -1);
        EXPECT_TRUE(at_once.rects.empty());
        EXPECT_EQ(run_text(wipe_scripts[script], later), -1);
        EXPECT_EQ(later.key_tests, 40);
        EXPECT_FALSE(later.rects.empty());
    }
}

// ---- Waiting for the beat ----

struct BeatCase {
    const char* name;
    // music is the song position at the start, where -1 means that none plays, and music_step is
    // how far it advances in each round of waiting. The last two give the number of the key test
    // or joystick poll that reports input, with -1 for never.
    int beat, music, music_step, key_on_test, button_on_poll;
    bool reached;
    int key_tests, polls;
};

class BeatWait : public testing::TestWithParam<BeatCase> {};

TEST_P(BeatWait, EndsOnTheBeatOrOnInput)
{
    const BeatCase& c = GetParam();
    WipeRecorder recorder;
    recorder.beat = c.music;
    recorder.beat_step = c.music_step;
    recorder.key_on_test = c.key_on_test;
    recorder.button_on_poll = c.button_on_poll;
    // A round checks the beat first, then the key, then the joystick. That is why a beat already
    // reached makes no test at all even with input waiting, a key at test 50 leaves 49 polls, and
    // a button at poll 30 comes after 30 key tests. Beat -1 counts as reached without music
    // because the position is then -1 as well.
    EXPECT_EQ(wait_for_beat(c.beat, recorder), c.reached);
    EXPECT_EQ(recorder.key_tests, c.key_tests);
    EXPECT_EQ(recorder.joystick_polls, c.polls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeatWait,
    testing::Values(BeatCase{"beat_minus_one_without_music", -1, -1, 0, 1, 1, true, 0, 0},
                    BeatCase{"beat_already_passed", 5, 9, 0, 1, 1, true, 0, 0},
                    BeatCase{"no_music_waits_for_a_key", 5, -1, 0, 50, -1, false, 50, 49},
                    BeatCase{"no_music_waits_for_a_button", 5, -1, 0, -1, 30, false, 30, 30},
                    BeatCase{"music_reaches_the_beat", 5, 0, 1, -1, -1, true, 5, 5}),
    [](const testing::TestParamInfo<BeatCase>& info) { return std::string(info.param.name); });

TEST(WipeRun, PicksTheScriptWithOneDraw)
{
    const std::size_t rects_at_640[WIPE_SCRIPT_COUNT] = {300, 4800, 480, 300};
    std::uint32_t state = 12345;
    bool seen[WIPE_SCRIPT_COUNT] = {};
    for (int n = 0; n < 16; ++n) {
        set_rand_state(state);
        // Works out the choice in advance from the lowest two bits of the next draw, then puts the
        // state back so that the wipe makes the same draw.
        const int expected = vexmoor::rand() & 3;
        const std::uint32_t after_one_draw = rand_state();
        set_rand_state(state);
        WipeRecorder recorder;
        recorder.beat = 0;
        // Read after the draw made for the expectation, so the difference below holds the wipe's
        // own draws and nothing else.
        const std::uint64_t draws = rand_draws();
        EXPECT_EQ(run_wipe(-1, 640, 480, recorder), 0);
        EXPECT_EQ(recorder.rects.size(), rects_at_640[expected]);
        EXPECT_EQ(rand_state(), after_one_draw);
        // One draw a wipe: an opening of eight wipes makes at most eight, which its recording keeps.
        EXPECT_EQ(rand_draws() - draws, 1u);
        seen[expected] = true;
        // Carries on from the state after the draw, so the 16 wipes follow one sequence of the
        // generator, long enough for all four scripts to come up.
        state = after_one_draw;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(WipeRun, AnInterruptedWaitDrawsNothingAndDrawsNoRandom)
{
    set_rand_state(777);
    WipeRecorder recorder;
    recorder.beat = -1;
    // Without music beat 5 never comes, so the third key test ends the wait. The script is picked
    // after the wait, which is why the generator must be left as it was.
    recorder.key_on_test = 3;
    const std::uint64_t draws = rand_draws();
    EXPECT_EQ(run_wipe(5, 640, 480, recorder), -1);
    EXPECT_TRUE(recorder.rects.empty());
    EXPECT_EQ(rand_state(), 777u);
    EXPECT_EQ(rand_draws(), draws);
}

// A key that cuts a wipe short once its script runs leaves its one draw made.
TEST(WipeRun, AWipeCutShortInItsScriptHasMadeItsOneDraw)
{
    set_rand_state(4242);
    WipeRecorder recorder;
    recorder.beat = 0;
    // Beat -1 is reached at once and its wait tests no key, so the fifth test falls inside the
    // script, after the draw.
    recorder.key_on_test = 5;
    const std::uint64_t draws = rand_draws();
    EXPECT_EQ(run_wipe(-1, 640, 480, recorder), -1);
    EXPECT_EQ(rand_draws() - draws, 1u);
}

// ---- Malformed texts ----

struct MalformedCase {
    const char* name;
    std::string text;
    // 0 when the text ends or cannot be carried on with, -1 when a key stopped it.
    int result;
    std::vector<WipeRect> rects;
    std::vector<int> pauses;
};

class MalformedScript : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScript, EndsSafely)
{
    const MalformedCase& c = GetParam();
    WipeRecorder recorder;
    recorder.key_on_test = 1000;  // a script that loops is stopped by the key test
    EXPECT_EQ(run_text(c.text, recorder), c.result);
    // Ends the test on a different count, since the loop below indexes both lists.
    ASSERT_EQ(recorder.rects.size(), c.rects.size());
    for (std::size_t i = 0; i < c.rects.size(); ++i) {
        EXPECT_EQ(recorder.rects[i].x1, c.rects[i].x1) << i;
        EXPECT_EQ(recorder.rects[i].y1, c.rects[i].y1) << i;
        EXPECT_EQ(recorder.rects[i].x2, c.rects[i].x2) << i;
        EXPECT_EQ(recorder.rects[i].y2, c.rects[i].y2) << i;
    }
    EXPECT_EQ(recorder.pauses, c.pauses);
}

// What R0,0,1,1 draws: the text gives a position and a size, the recorder holds two corners. In
// the same way R1,2,3,4 becomes the corners (1, 2) and (4, 6).
const WipeRect UNIT{0, 0, 1, 1};

// A command that makes no sense ends the run with 0, and what was drawn before it stays. Numbers
// that are too large stop at INT_MAX or INT_MIN while being read, but sums wrap: INT_MAX + 1 gives
// INT_MIN, and a corner at INT_MAX + INT_MAX gives -2. Signed overflow is undefined in C++, so the
// interpreter cannot use plain int addition for this. A lone minus adds 0, and a pause of -5 is
// recorded as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    testing::Values(
        MalformedCase{"empty", "", 0, {}, {}}, MalformedCase{"only_blanks", "  \t\n ", 0, {}, {}},
        MalformedCase{"ends_in_blanks", "R0,0,1,1    ", 0, {UNIT}, {}},
        MalformedCase{"missing_label_for_k", "K# R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"jump_without_label", "R0,0,1,1 J", 0, {UNIT}, {}},
        MalformedCase{"jump_to_the_last_character", "R0,0,1,1 J!", 0, {UNIT}, {}},
        MalformedCase{"jump_finds_its_own_operand", "R0,0,1,1 J@ @", 0, {UNIT}, {}},
        MalformedCase{"false_test_without_block", "CaCb Gab R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"true_test_without_block", "CaSb1 Lab R0,0,1,1 ", 0, {UNIT}, {}},
        MalformedCase{"unclosed_block", "CaCb Gab { R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"nested_unclosed_block", "CaCb Gab { { } R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"stray_closing_braces", "} } R0,0,1,1 ", 0, {UNIT}, {}},
        MalformedCase{"register_not_a_letter", "A{1 R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"upper_case_register", "CA R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"register_past_z", "S~5 R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"text_ends_inside_command", "R0,0,1,", 0, {}, {}},
        MalformedCase{"text_ends_after_command_letter", "S", 0, {}, {}},
        MalformedCase{"last_number_at_the_end", "R1,2,3,4", 0, {{1, 2, 4, 6}}, {}},
        MalformedCase{"huge_number_saturates", "Sa99999999999 Ra0,0,0 ", 0, {{INT_MAX, 0, INT_MAX, 0}}, {}},
        MalformedCase{"sum_wraps_around", "Sa99999999999 Aa1 Ra0,0,0 ", 0, {{INT_MIN, 0, INT_MIN, 0}}, {}},
        MalformedCase{"huge_negative_saturates", "Ca Aa-99999999999 Ra0,0,0 ", 0, {{INT_MIN, 0, INT_MIN, 0}}, {}},
        MalformedCase{"rectangle_corner_wraps", "Sa2147483647 Ra0,a0 ", 0, {{INT_MAX, 0, -2, 0}}, {}},
        MalformedCase{"minus_without_digits", "Sa7 Aa- Ra0,0,0 ", 0, {{7, 0, 7, 0}}, {}},
        MalformedCase{"negative_pause", "Ca Aa-5 Wa W3", 0, {}, {0, 3}},
        MalformedCase{"end_command", "~ R0,0,1,1 ", 0, {}, {}},
        MalformedCase{"endless_loop_stops_at_the_key", "@ J@", -1, {}, {}}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(MalformedScript, LengthLimitsTheText)
{
    const char text[] = "R0,0,1,1 R5,5,1,1 ";
    WipeRecorder whole, cut;
    EXPECT_EQ(interpret_wipe(text, std::strlen(text), 640, 480, whole), 0);
    // Nine characters are the first command and its blank. The array goes on with a second
    // command, so nothing but the length can stop the run there.
    EXPECT_EQ(interpret_wipe(text, 9, 640, 480, cut), 0);
    EXPECT_EQ(whole.rects.size(), 2u);
    EXPECT_EQ(cut.rects.size(), 1u);
}

// Random texts made mostly of the language's own characters: every run must end with 0 or -1 within the
// key budget (the key arrives at test 2000), whatever it meets.
TEST(MalformedScript, RandomTextsAlwaysEnd)
{
    const std::string alphabet = "ACSRWGLJK{}~@$!abcwhxyz0123456789-,  \t";
    // The seed is fixed and the numbers are reduced with %, not with a library distribution, so
    // the same texts come up on each run and a failure can be repeated.
    std::mt19937 generator(20261216);
    for (int n = 0; n < 20000; ++n) {
        // Lengths go from 0 to 47. About one character in eight is then any byte at all, including
        // zero and, where char is signed, negative values, so neither may end the text early or
        // index a table unchecked.
        std::string text(generator() % 48, ' ');
        for (char& c : text)
            c = (generator() % 8 == 0) ? static_cast<char>(generator() % 256) : alphabet[generator() % alphabet.size()];
        WipeRecorder recorder;
        recorder.key_on_test = 2000;
        const int result = run_text(text, recorder);
        ASSERT_TRUE(result == 0 || result == -1) << text;
        ASSERT_LE(recorder.key_tests, 2000) << text;
        for (int ms : recorder.pauses) ASSERT_GE(ms, 0) << text;
    }
}

}  // namespace
}  // namespace vexmoor::test
