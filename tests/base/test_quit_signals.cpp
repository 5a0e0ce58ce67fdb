// test_quit_signals.cpp -- a caught quit signal sets the flag its caller gave, and only that: the base knows
// nothing of the game's close button, which the shell wires to it (tests/shell/test_quit_signals.cpp).
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "base/base.h"
#include "shell/shell.h"

namespace vexmoor::test {
namespace {

std::atomic<int> requested{0};  // the flag a child's handlers are given

// The child's exit code: 0 when no signal was noted before, and the one raised then set the given flag
// alone and was noted.
[[noreturn]] void catch_one(int signal_number)
{
    catch_quit_signals(&requested);
    const bool quiet_before = !quit_signal_received() && requested == 0;
    raise(signal_number);
    std::_Exit(quiet_before && requested == 1 && quit_signal_received() && close_requested == 0 ? 0 : 1);
}

// The handlers belong to the process: each signal is tried in a child process of its own.
TEST(QuitSignals, ACaughtSignalSetsTheGivenFlagAndNotTheCloseButtons)
{
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        EXPECT_EXIT(catch_one(signal_number), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace vexmoor::test
