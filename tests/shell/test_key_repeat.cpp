// test_key_repeat.cpp -- a key held down reaches the game as held: while it is down, the X server sends the
// game's display connection its repeats as presses alone, never the release-and-press pairs that the
// library can split on a busy machine (the game then saw the key come up for a moment).
#include <gtest/gtest.h>

#include <allegro.h>
#include <xalleg.h>

#include <X11/keysym.h>

#include <atomic>
#include <chrono>

#include "shell/shell.h"
#include "shell/display_lock.h"
#include "tests/shell/finger.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

constexpr int REPEATS = 3;  // the server repeats a key held for 660 ms, then 25 times a second
constexpr auto EVENT_WAIT = std::chrono::seconds(30);  // slack for a busy machine

std::atomic<KeyCode> counted_key{0};
std::atomic<int> presses{0};
std::atomic<int> releases{0};

// Stands in for the library's handling of X input: its input thread calls this, holding the display lock,
// instead of its own handler. Every event is read; the key events of counted_key are counted.
void count_key_events()
{
    while (XPending(_xwin.display)) {
        XEvent event;
        XNextEvent(_xwin.display, &event);
        if (event.type != KeyPress && event.type != KeyRelease) continue;
        if (event.xkey.keycode != counted_key) continue;
        (event.type == KeyPress ? presses : releases)++;
    }
}

// The counting, in place of the library's own input handling for as long as it lives.
class KeyEventCounter {
public:
    explicit KeyEventCounter(KeyCode key)
    {
        DisplayLock lock;
        counted_key = key;
        presses = 0;
        releases = 0;
        _xwin_input_handler = count_key_events;
    }
    ~KeyEventCounter()
    {
        DisplayLock lock;
        _xwin_input_handler = nullptr;
    }
    KeyEventCounter(const KeyEventCounter&) = delete;
    KeyEventCounter& operator=(const KeyEventCounter&) = delete;
};

TEST(HeldKeys, TheServerRepeatsAHeldKeyAsPressesAloneUntilItComesUp)
{
    XKeyboardLock keyboard;
    ASSERT_TRUE(keep_held_keys_held()) << "the X server cannot report repeats without releases";
    Finger finger(XK_F12);
    ASSERT_TRUE(finger.ready()) << "no connection of its own to the X server, or no F12 key";
    KeyEventCounter counter(finger.code());

    finger.press();
    ASSERT_TRUE(comes_within(EVENT_WAIT, [] { return presses > REPEATS; }))
        << "the held key was not repeated: " << presses << " presses reached the game";
    const int released_while_held = releases;
    finger.lift();
    ASSERT_TRUE(comes_within(EVENT_WAIT, [&] { return releases > released_while_held; }))
        << "the key coming up never reached the game";

    EXPECT_EQ(released_while_held, 0) << "the game was told " << released_while_held
                                      << " times that the key came up while it was held (" << presses
                                      << " presses)";
    EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace vexmoor::test
