// test_quit_signals.cpp -- a quit signal asks the game to quit as the close button does; a second one within
// two seconds of the one before it ends the process at once, as that signal does by default, and takes the
// temporary file of a save under way with it.
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/base.h"
#include "shell/shell.h"

namespace vexmoor::test {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
    const char* what;
    int first;
    int second;  // 0: none
    int gap_ms;  // between the two
    bool ends_at_once;
};

// The child's exit code: 0 when the signals it lived through asked it to quit, as the close button does.
[[noreturn]] void receive(const SignalCase& c)
{
    install_quit_signal_handlers();
    raise(c.first);
    if (c.second) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.gap_ms));
        raise(c.second);
    }
    std::_Exit(close_requested && quit_signal_received() ? 0 : 1);
}

// The handlers and close_requested belong to the process: each case runs in a child process of its own.
TEST(QuitSignals, OneAsksToQuitAndASecondWithinTwoSecondsEndsTheProcessAsItsSignalDoes)
{
    const SignalCase cases[] = {
        {"SIGTERM", SIGTERM, 0, 0, false},
        {"SIGINT", SIGINT, 0, 0, false},
        {"SIGHUP", SIGHUP, 0, 0, false},
        {"SIGTERM twice", SIGTERM, SIGTERM, 0, true},
        {"SIGINT twice (Ctrl+C, Ctrl+C)", SIGINT, SIGINT, 0, true},
        {"SIGHUP twice", SIGHUP, SIGHUP, 0, true},
        {"SIGTERM, then SIGINT", SIGTERM, SIGINT, 0, true},
        {"SIGINT, then SIGTERM a second later", SIGINT, SIGTERM, 1000, true},
        {"SIGTERM twice, more than two seconds apart", SIGTERM, SIGTERM, 2500, false},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ends_at_once)
            EXPECT_EXIT(receive(c), testing::KilledBySignal(c.second), "");
        else
            EXPECT_EXIT(receive(c), testing::ExitedWithCode(0), "");
    }
}

constexpr std::size_t SAVE_BYTES = 8 << 20;  // a save long enough to be caught half-way

// Waits until a temporary file of a replacement of `name` in folder holds some bytes: it is being written.
void wait_for_unfinished_save(const std::string& folder, const std::string& name)
{
    for (;;) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string file = entry.path().filename();
            std::error_code error;
            if (file.rfind(name + ".", 0) == 0 && fs::file_size(entry.path(), error) > 0 && !error) return;
        }
        std::this_thread::yield();
    }
}

// Saves `name` in folder over and over, each time whole bytes of one value, until a quit request; meanwhile
// another thread waits until a save is half-way and sends SIGTERM twice.
[[noreturn]] void save_until_ended(const std::string& folder, const std::string& name)
{
    install_quit_signal_handlers();
    const std::string path = folder + "/" + name;
    std::vector<unsigned char> bytes(SAVE_BYTES, 0);
    if (!replace_file(path.c_str(), bytes.data(), bytes.size(), 0644)) std::_Exit(2);
    std::thread impatient_user([&] {
        wait_for_unfinished_save(folder, name);
        raise(SIGTERM);
        raise(SIGTERM);
    });
    for (unsigned char value = 1; !close_requested; value++) {
        std::fill(bytes.begin(), bytes.end(), value);
        replace_file(path.c_str(), bytes.data(), bytes.size(), 0644);
    }
    impatient_user.join();
    std::_Exit(0);
}

TEST(QuitSignals, ASecondSignalDuringASaveLeavesTheLastWholeFileAndNoTemporaryOne)
{
    std::string folder = (fs::temp_directory_path() / "vexmoor-quit-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    EXPECT_EXIT(save_until_ended(folder, "saved"), testing::KilledBySignal(SIGTERM), "");

    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    std::ifstream in(folder + "/saved", std::ios::binary);
    const std::vector<char> saved{std::istreambuf_iterator<char>(in), {}};
    fs::remove_all(folder);
    EXPECT_EQ(files, std::vector<std::string>{"saved"}) << "a temporary file was left beside the save";
    ASSERT_EQ(saved.size(), SAVE_BYTES);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), saved[0]), static_cast<long>(SAVE_BYTES))
        << "the file is not one whole save";
}

}  // namespace
}  // namespace vexmoor::test
