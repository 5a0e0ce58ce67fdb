// switches.cpp -- the command line and the built-in scroller text.
#include <strings.h>

#include <cstring>

#include "shell/shell.h"

namespace vexmoor {

void parse_switches(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcasecmp(argv[i], "-cheat") == 0) cheat_flag = 1;
        if (strcasecmp(argv[i], "-turbo") == 0) turbo_flag = 1;
        if (strcasecmp(argv[i], "-jumpstart") == 0) jumpstart_flag = 1;
        if (strcasecmp(argv[i], "-reset") == 0) reset_flag = 1;
    }
}

namespace {

#define SPACES32 "                                "
constexpr const char WELCOME_TEXT[] =
    "Welcome to the Vexmoor II demonstr...erm, to the Orlenfest entry of Pranwick" SPACES32
    "Your mission: to go where no man has gone before, to seek out strange new life, and to boldly blast it "
    "to smithereens." SPACES32
    "Your controls: the arrow keys to move left and right, the up arrow to accelerate, and the space bar to "
    "fire." SPACES32
    "And additional: Press Z for a dangerous nuclear rocket (you have only three :-( that blows away every "
    "enemy." SPACES32
    "The more aliens you shoot the more score you get! But better don't waste your rockets! They are very "
    "expensive." SPACES32
    "Tip: When accelerating, your ship is faster then you nukes, so you can use only one nuke during the "
    "whole game." SPACES32;
#undef SPACES32

}  // namespace

void init_scroller_text()
{
    scroller_text = WELCOME_TEXT;
    scroller_length = static_cast<int>(std::strlen(WELCOME_TEXT));
}

}  // namespace vexmoor
