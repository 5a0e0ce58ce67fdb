// test_main.cpp -- main for the unit test binaries: the library is initialised once with a 16-bit
// 640 x 480 window before the first test, so tests see real colour packing and a real screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
        ASSERT_EQ(allegro_init(), 0);
        install_keyboard();
        install_timer();
        ASSERT_TRUE(set_test_mode(640, 480, 16)) << allegro_error;
    }
};

}  // namespace

bool set_test_mode(int w, int h, int depth)
{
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
