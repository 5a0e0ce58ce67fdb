// test_key_buffer.cpp -- the key buffer shared with the library's input thread: emptying it while that
// thread adds keys must never leave it refusing keys (clear_keybuf alone does, within thousands of tries).
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shell/shell.h"

namespace vexmoor::test {
namespace {

constexpr int CLEARS = 400000;
constexpr int CLEARS_BETWEEN_LOOKS = 1000;
constexpr auto KEY_WAIT = std::chrono::seconds(2);  // keys arrive within microseconds; this is slack

// Stands for the library's input thread: adds keys as fast as it can, under the display lock as it does.
class TypingThread {
public:
    TypingThread() : thread_([this] {
        while (!stop_) queue_key('a');
    }) {}
    ~TypingThread()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// True when a key arrives in the buffer before the wait runs out.
bool key_arrives()
{
    const auto deadline = std::chrono::steady_clock::now() + KEY_WAIT;
    while (!keypressed()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(KeyBuffer, EmptyingItWhileKeysArriveNeverMakesItRefuseKeys)
{
    TypingThread typing;
    ASSERT_TRUE(key_arrives());
    for (int i = 1; i <= CLEARS; i++) {
        clear_key_buffer();
        if (i % CLEARS_BETWEEN_LOOKS == 0) {
            ASSERT_TRUE(key_arrives()) << "keys were refused after " << i << " clears";
        }
    }
}

}  // namespace
}  // namespace vexmoor::test
