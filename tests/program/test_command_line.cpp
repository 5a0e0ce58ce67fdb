// test_command_line.cpp -- the command-line switches and the file names after -record and -replay.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "program/command_line.h"
#include "program/replay_run.h"
#include "program/startup.h"
#include "replay/replay_session.h"
#include "shell/shell.h"

namespace vexmoor {
namespace {

// One command line and the flag values expected after it. daily comes last with a default, so rows
// that do not concern it can leave it out.
struct SwitchCase {
    std::vector<const char*> args;  // without the program name
    int cheat, turbo, jumpstart, reset;
    int daily = 0;
};

class SwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, SetsExactlyTheNamedFlags)
{
    // The flags are globals shared by the whole test program. They start from 0 so that a 1
    // afterwards comes from this command line and not from the row before.
    cheat_flag = turbo_flag = jumpstart_flag = reset_flag = daily_flag = 0;
    // The first word stands for the program's name, as main receives it; the switches start at
    // index 1.
    std::vector<const char*> argv = {"vexmoor"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    parse_switches(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(cheat_flag, GetParam().cheat);
    EXPECT_EQ(turbo_flag, GetParam().turbo);
    EXPECT_EQ(jumpstart_flag, GetParam().jumpstart);
    EXPECT_EQ(reset_flag, GetParam().reset);
    EXPECT_EQ(daily_flag, GetParam().daily);
    // Keeps -reset and -daily from staying on for the tests that run afterwards in the same
    // process.
    reset_flag = daily_flag = 0;
}

// The numbers are cheat, turbo, jumpstart, reset and, where given, daily. A switch matches in any
// letter case but only as the whole word with one dash, so "--cheat", "-cheats" and "reset" set
// nothing. Unknown words are passed over, and the switches around them still count.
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
                    SwitchCase{{"-turbo", "-cheat", "-jumpstart", "-x"}, 1, 1, 1, 0},
                    SwitchCase{{"-daily"}, 0, 0, 0, 0, 1},
                    SwitchCase{{"-DAILY", "-cheat"}, 1, 0, 0, 0, 1},
                    SwitchCase{{"daily", "-dailies", "--daily", "-d"}, 0, 0, 0, 0, 0}));

// "-fps" takes the next word as the frame-rate limit: 0 to 1000 or "display"; anything else is refused with
// a message (and the program ends with exit code 1) rather than played at a limit nobody asked for.
TEST(FrameLimitSwitch, AWholeNumberUpToAThousandOrDisplay)
{
    // The part that the refusals share, kept in one place so that a row shows only what differs:
    // the word refused, or that none came.
    const std::string limits = "0 (as fast as possible), 1 to 1000 frames a second, or display (the display's "
                               "refresh rate)";
    struct Case {
        std::vector<const char*> args;  // without the program name
        bool accepted;
        int limit;            // when accepted
        std::string message;  // on stderr when refused
    };
    // When -fps is given twice the last one counts, and 0 means the same as no limit. The refused
    // rows cover both ends of the range and what a lenient number parser would let through:
    // letters after the digits, a leading space, an empty word, and 99999999999, which does not
    // fit in a 32-bit int.
    const Case cases[] = {
        {{}, true, FRAME_LIMIT_NONE, ""},
        {{"-fps", "60"}, true, 60, ""},
        {{"-FPS", "0", "-cheat"}, true, FRAME_LIMIT_NONE, ""},
        {{"-fps", "1000"}, true, 1000, ""},
        {{"-fps", "Display"}, true, FRAME_LIMIT_DISPLAY, ""},
        {{"-fps", "30", "-fps", "75"}, true, 75, ""},
        {{"-fps", "-1"}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \"-1\".\n"},
        {{"-fps", "1001"}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \"1001\".\n"},
        {{"-fps", "sixty"}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \"sixty\".\n"},
        {{"-fps", "60Hz"}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \"60Hz\".\n"},
        {{"-fps", " 60"}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \" 60\".\n"},
        {{"-fps", ""}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \"\".\n"},
        {{"-fps", "99999999999"}, false, 0, "-fps takes a frame rate limit: " + limits + "; not \"99999999999\".\n"},
        {{"-cheat", "-fps"}, false, 0, "-fps needs a frame rate limit after it: " + limits + ".\n"},
    };
    for (const Case& c : cases) {
        // Reset for each row, or the limit of an accepted row would still be there for the next:
        // the row with 0 follows the one with 60.
        frame_limit = FRAME_LIMIT_NONE;
        std::vector<const char*> argv = {"vexmoor"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // The command line in one string, to name the row when a check fails.
        std::string line;
        for (const char* arg : c.args) line += std::string(arg) + " ";
        // GoogleTest allows one capture of stderr at a time, so each one is ended by
        // GetCapturedStderr before the next row starts. Only the parser runs in between, so the
        // text is its message alone.
        testing::internal::CaptureStderr();
        const bool accepted = parse_switches(static_cast<int>(argv.size()), argv.data());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(accepted, c.accepted) << line;
        // An accepted command line must also be silent; for a refused one the message has to match
        // to the last character, newline included.
        EXPECT_EQ(said, c.accepted ? "" : c.message) << line;
        if (c.accepted) {
            EXPECT_EQ(frame_limit, c.limit) << line;
        }
    }
    frame_limit = FRAME_LIMIT_NONE;
    // Two of the rows contain -cheat, which sets this global as well.
    cheat_flag = 0;
}

// -record and -replay take the next word as a file name; a missing, empty or switch word is refused with a
// message (a switch there would be applied by the shell as well: "-record -cheat" would turn cheating on).
TEST(FileSwitches, AFileNameMustFollowAndNotBeASwitch)
{
    struct Case {
        std::vector<const char*> args;  // without the program name
        bool accepted;
        const char* record_path;  // when accepted
        const char* message;      // on stderr when refused
    };
    // The message repeats the switch as it was typed, capitals included. The "./-cheat" row checks
    // the way out that the message itself offers: a word that does not begin with a dash is taken
    // as a file name.
    const Case cases[] = {
        {{"-record", "-cheat"}, false, "",
         "-record needs the name of a replay file after it, not the switch -cheat (write ./-cheat for a file of that "
         "name).\n"},
        {{"-REPLAY", "-verify"}, false, "",
         "-REPLAY needs the name of a replay file after it, not the switch -verify (write ./-verify for a file of "
         "that name).\n"},
        {{"-jumpstart", "-record"}, false, "", "-record needs the name of a replay file after it.\n"},
        {{"-record", "", "-turbo"}, false, "", "-record needs the name of a replay file after it, not an empty word.\n"},
        {{"-record", "./-cheat"}, true, "./-cheat", ""},
        {{"-Record", "game.vxr", "-cheat"}, true, "game.vxr", ""},
    };
    for (const Case& c : cases) {
        // The parser stores its findings in this global, so each row starts with a fresh session
        // and an earlier path cannot pass for its own.
        replay_session = ReplaySession{};
        std::vector<const char*> argv = {"vexmoor"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStderr();
        const bool accepted = replay_parse_command_line(static_cast<int>(argv.size()), argv.data());
        const std::string said = testing::internal::GetCapturedStderr();
        // Takes the first two words without a check, so each row needs at least two.
        const std::string line = c.args[0] + std::string(" ") + c.args[1];
        EXPECT_EQ(accepted, c.accepted) << line;
        EXPECT_EQ(said, c.accepted ? "" : c.message) << line;
        if (c.accepted) {
            EXPECT_EQ(replay_session.record_path, c.record_path) << line;
        }
    }
    replay_session = ReplaySession{};
}

// A command line and which of the two requests, if any, must be found in it.
struct HelpCase {
    std::vector<const char*> args;  // without the program name
    HelpOrVersion expected;
};

class HelpOrVersionTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpOrVersionTest, FindsTheFirstOfTheTwoAnywhere)
{
    std::vector<const char*> argv = {"vexmoor"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    EXPECT_EQ(find_help_or_version(static_cast<int>(argv.size()), argv.data()), GetParam().expected);
}

// One dash or two and any letter case are accepted, but again only the whole word. In the row with
// both, --version stands first and therefore wins over --help.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, HelpOrVersionTest,
    testing::Values(HelpCase{{}, HELP_OR_VERSION_NONE}, HelpCase{{"-cheat", "-fps", "60"}, HELP_OR_VERSION_NONE},
                    HelpCase{{"--help"}, HELP_OR_VERSION_HELP}, HelpCase{{"-HELP"}, HELP_OR_VERSION_HELP},
                    HelpCase{{"--version"}, HELP_OR_VERSION_VERSION}, HelpCase{{"-Version"}, HELP_OR_VERSION_VERSION},
                    HelpCase{{"-cheat", "--version", "--help"}, HELP_OR_VERSION_VERSION},
                    HelpCase{{"--helpful"}, HELP_OR_VERSION_NONE}, HelpCase{{"help"}, HELP_OR_VERSION_NONE}));

// The printed text, through a temporary file.
std::string printed(HelpOrVersion which)
{
    // tmpfile gives a file without a name that disappears when it is closed, so nothing is left to
    // clean up.
    std::FILE* file = std::tmpfile();
    print_help_or_version(which, file);
    // Going back to the start is needed to read what was written, and C requires a reposition
    // between writing and reading on the same stream.
    std::rewind(file);
    std::string text;
    // c is an int so that EOF stays distinct from each possible byte; it is narrowed only after
    // the test.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(HelpOrVersionText, TheUsageNamesEverySwitchAndTheVersionTheLicence)
{
    const std::string usage = printed(HELP_OR_VERSION_HELP);
    // The switches that take a word are looked for together with its placeholder, so the usage
    // must show that something follows them.
    for (const char* word : {"-cheat", "-turbo", "-jumpstart", "-reset", "-daily", "-fps N", "-record FILE", "-replay FILE",
                             "-verify", "--help", "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    const std::string version = printed(HELP_OR_VERSION_VERSION);
    // The text must open with the name and a version of three numbers joined by dots, alone on its
    // line. The pattern leaves the numbers open, so a new release does not break the test.
    EXPECT_TRUE(std::regex_search(version, std::regex("^Vexmoor II [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version;
    EXPECT_NE(version.find("MIT licence (Expat)"), std::string::npos) << version;
    EXPECT_EQ(printed(HELP_OR_VERSION_NONE), "");
}

}  // namespace
}  // namespace vexmoor
