// fuzz_wipe.cpp -- feeds arbitrary texts to the screen-wipe interpreter under the sanitizers: it must
// never read outside the text or the registers and must always end, here by the key that arrives after
// a fixed number of key tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "effects/wipe_interpreter.h"

namespace {

constexpr int KEY_AFTER_TESTS = 5000;

class CountingTarget : public vexmoor::WipeTarget {
public:
    int music_beat() override { return 0; }
    bool key_waiting() override { return ++key_tests >= KEY_AFTER_TESTS; }
    bool joystick_button() override { return false; }
    void idle() override {}
    void fill_black(int, int, int, int) override { ++rects; }
    void pause(int milliseconds) override
    {
        if (milliseconds < 0) std::abort();
    }
    int key_tests = 0;
    long rects = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CountingTarget target;
    const int result = vexmoor::interpret_wipe(reinterpret_cast<const char*>(data), size, 640, 480, target);
    if (result != 0 && result != -1) std::abort();
    if (target.key_tests > KEY_AFTER_TESTS) std::abort();  // ran on after the key
    return 0;
}
