// test_switches.cpp -- the command-line switches and the built-in scroller text.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/shell.h"
#include "shell/startup/startup.h"

namespace vexmoor {
namespace {

// Feeds argument lists to parse_switches and compares the four global flags it sets, then checks
// the text that init_scroller_text builds. Each SwitchCase holds the arguments and the value
// expected in every flag, so a switch that sets a wrong flag fails as well. The flags outlive a
// case, which is why the test clears them before parsing.
struct SwitchCase {
    std::vector<const char*> args;  // without the program name
    int cheat, turbo, jumpstart, reset;
};

class SwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, SetsExactlyTheNamedFlags)
{
    cheat_flag = turbo_flag = jumpstart_flag = reset_flag = 0;
    std::vector<const char*> argv = {"vexmoor"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    parse_switches(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(cheat_flag, GetParam().cheat);
    EXPECT_EQ(turbo_flag, GetParam().turbo);
    EXPECT_EQ(jumpstart_flag, GetParam().jumpstart);
    EXPECT_EQ(reset_flag, GetParam().reset);
    // The last rows leave this flag at 1, and it must not reach tests that run later in the
    // process.
    reset_flag = 0;
}

// A switch counts only as a whole word with one dash, in upper or lower case; other words are
// skipped without stopping the parse, as "-jumpstart" between two unknown words shows.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SwitchTest,
    testing::Values(SwitchCase{{}, 0, 0, 0, 0},
                    SwitchCase{{"-cheat"}, 1, 0, 0, 0},
                    SwitchCase{{"-CHEAT"}, 1, 0, 0, 0},
                    SwitchCase{{"-Turbo", "-jumpSTART"}, 0, 1, 1, 0},
                    SwitchCase{{"-cheat", "-cheat"}, 1, 0, 0, 0},
                    SwitchCase{{"cheat", "--cheat", "-cheats", "-t", "/jumpstart", "reset", "-resets"}, 0, 0, 0, 0},
                    SwitchCase{{"something", "-jumpstart", "else"}, 0, 0, 1, 0},
                    SwitchCase{{"-RESET"}, 0, 0, 0, 1},
                    SwitchCase{{"-jumpstart", "-reset"}, 0, 0, 1, 1},
                    SwitchCase{{"-turbo", "-cheat", "-jumpstart", "-x"}, 1, 1, 1, 0}));

TEST(ScrollerText, SixSentencesEachFollowedByThirtyTwoSpaces)
{
    init_scroller_text();
    ASSERT_NE(scroller_text, nullptr);
    EXPECT_EQ(scroller_length, static_cast<int>(std::strlen(scroller_text)));
    const char* first = "Welcome to the Vexmoor II demonstr...erm, to the Orlenfest entry of Pranwick";
    EXPECT_EQ(std::strncmp(scroller_text, first, std::strlen(first)), 0);

    const char* blanks = "                                ";  // 32
    int sentences = 0;
    // Each pass finds the next run of 32 spaces and steps past it, so a longer run leaves p on a
    // space and fails. After the final run p is at the terminator, where strstr finds nothing and
    // the loop ends.
    for (const char* p = scroller_text; (p = std::strstr(p, blanks)); sentences++) {
        p += 32;
        EXPECT_NE(*p, ' ') << "a run of more than 32 spaces";
    }
    EXPECT_EQ(sentences, 6);
    EXPECT_EQ(std::strcmp(scroller_text + scroller_length - 32, blanks), 0) << "the text ends with 32 spaces";
    EXPECT_NE(std::strstr(scroller_text, "faster then you nukes, so you can use only one nuke during the whole game."),
              nullptr);
}

}  // namespace
}  // namespace vexmoor
