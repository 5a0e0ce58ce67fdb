// test_startup_pause.cpp -- the pause before the mode selector: a quit request ends it early.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <thread>

#include "program/startup.h"
#include "shell/shell.h"

namespace vexmoor::test {
namespace {

TEST(StartupPause, AQuitRequestEndsItBeforeItsHundredAndTwentyRetraces)
{
    jumpstart_flag = 0;
    close_requested = 0;
    const int start = retrace_count;
    std::thread quit_request([start] {
        while (retrace_count - start < 10) rest(1);
        close_requested = 1;
    });
    startup_pause();
    const int waited = retrace_count - start;
    quit_request.join();
    close_requested = 0;
    EXPECT_LT(waited, 120);
}

}  // namespace
}  // namespace vexmoor::test
