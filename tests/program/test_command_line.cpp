// test_command_line.cpp -- the command-line switches and the file names after -record and -replay.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/replay_run.h"
#include "program/startup.h"
#include "replay/replay_local.h"
#include "shell/shell.h"

namespace vexmoor {
namespace {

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
    reset_flag = 0;
}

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
        replay_session = ReplaySession{};
        std::vector<const char*> argv = {"vexmoor"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        testing::internal::CaptureStderr();
        const bool accepted = replay_parse_command_line(static_cast<int>(argv.size()), argv.data());
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string line = c.args[0] + std::string(" ") + c.args[1];
        EXPECT_EQ(accepted, c.accepted) << line;
        EXPECT_EQ(said, c.accepted ? "" : c.message) << line;
        if (c.accepted) {
            EXPECT_EQ(replay_session.record_path, c.record_path) << line;
        }
    }
    replay_session = ReplaySession{};
}

}  // namespace
}  // namespace vexmoor
