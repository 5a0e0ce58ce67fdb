// scroller_text.cpp -- the welcome text that scrolls along the bottom of the title screen.
#include <cstring>

#include "title/scroller_text.h"
#include "title/title.h"
#include "title/title_screen.h"

namespace vexmoor {

// Publishes one constant welcome text as a pointer and a length, from which the scroller takes one
// character at a time; init_scroller_text must run before the first scroll_strip, which would
// otherwise read through a null pointer.
const char* scroller_text = nullptr;
int scroller_length = 0;

namespace {

// A macro, because only literals join at compile time; the run ending the text also separates it
// from its own beginning when the scroller wraps.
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
    // Leaves out the terminating zero, so the index wraps after the last blank.
    scroller_length = static_cast<int>(std::strlen(WELCOME_TEXT));
}

}  // namespace vexmoor
