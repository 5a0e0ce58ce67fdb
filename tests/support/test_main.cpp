// test_main.cpp -- main for the unit test binaries: the library is initialised once with a 16-bit
// 640 x 480 window before the first test, so tests see real colour packing and a real screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "present/present.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {

namespace {

class AllegroEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) {
            std::fprintf(stderr, "These tests need an X display (run them through the test command).\n");
            std::exit(1);
        }
        // A library that cannot start fails the binary: an assertion here would only mark every test
        // skipped, which the test runner counts as no failure.
        if (allegro_init() != 0) fail_to_start("the game library could not start");
        install_keyboard();
        install_timer();
        if (!set_test_mode(640, 480, 16)) fail_to_start("no 640 x 480 window at 16 bits");
    }

private:
    [[noreturn]] static void fail_to_start(const char* what)
    {
        std::fprintf(stderr, "The tests cannot run: %s%s%s.\n", what, allegro_error[0] ? ": " : "", allegro_error);
        std::exit(1);
    }
};

}  // namespace

bool set_test_mode(int w, int h, int depth)
{
    end_scaled_picture();  // a test that set a game mode may have left the picture scaled
    set_color_depth(depth);
    return set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) == 0;
}

void restore_default_mode() { set_test_mode(640, 480, 16); }

DATAFILE* load_test_datafile()
{
    static DATAFILE* loaded = nullptr;  // one copy per test binary, released by the library at exit
    if (!loaded) loaded = load_datafile(VEXMOOR_TEST_DATAFILE);
    vexmoor::datafile = loaded;
    return loaded;
}

}  // namespace vexmoor::test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new vexmoor::test::AllegroEnvironment);
    return RUN_ALL_TESTS();
}
