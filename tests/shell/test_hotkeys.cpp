// test_hotkeys.cpp -- the keys that work on every screen, pressed on the X server's keyboard: a hotkey the
// screen allows runs its action once on the main thread and never reaches the key buffer (the title would
// start a game on it); one the screen does not allow is an ordinary key; a held hotkey acts once, and
// again once it came up, even where the game did not hear it come up.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <X11/keysym.h>

#include <array>
#include <chrono>

#include "shell/shell.h"
#include "tests/shell/finger.h"
#include "tests/support/test_support.h"

namespace vexmoor::test {
namespace {

constexpr auto EVENT_WAIT = std::chrono::seconds(30);  // keys arrive within milliseconds; slack for a busy machine

std::array<int, HOTKEY_COUNT> runs{};

template <Hotkey H>
bool count_run()
{
    runs[H]++;
    return false;
}

// Every hotkey's action counts its runs while a test lives; none afterwards.
class CountedHotkeys {
public:
    explicit CountedHotkeys(unsigned allowed)
    {
        runs = {};
        set_hotkey_action(HOTKEY_SETTINGS, count_run<HOTKEY_SETTINGS>);
        set_hotkey_action(HOTKEY_FULLSCREEN, count_run<HOTKEY_FULLSCREEN>);
        set_hotkey_action(HOTKEY_SCREENSHOT, count_run<HOTKEY_SCREENSHOT>);
        set_hotkey_action(HOTKEY_MUTE, count_run<HOTKEY_MUTE>);
        install_hotkeys();
        allow_hotkeys(allowed);
        // An earlier test's last key comes up within milliseconds; until then its hotkey counts as held and
        // would ignore this test's first press.
        comes_within(EVENT_WAIT, [] {
            poll_keyboard();
            for (int k : {KEY_F2, KEY_F11, KEY_F12, KEY_M, KEY_ENTER, KEY_ALT})
                if (key[k]) return false;
            return true;
        });
        run_hotkeys();  // forget presses left over from an earlier test
        clear_key_buffer();
    }
    ~CountedHotkeys()
    {
        allow_hotkeys(0);
        for (int h = 0; h < HOTKEY_COUNT; h++) set_hotkey_action(static_cast<Hotkey>(h), nullptr);
        clear_key_buffer();
    }
    CountedHotkeys(const CountedHotkeys&) = delete;
    CountedHotkeys& operator=(const CountedHotkeys&) = delete;

    int total() const
    {
        int sum = 0;
        for (int n : runs) sum += n;
        return sum;
    }
};

struct PressCase {
    const char* what;
    unsigned allowed;
    KeySym key;
    bool with_alt;
    int action;    // the hotkey whose action runs, -1 for none
    int buffered;  // the scancode that reaches the key buffer, 0 for none
};

TEST(Hotkeys, EachKeyRunsItsActionOnceOrReachesTheBufferAsTheScreenAllows)
{
    XKeyboardLock keyboard;
    const PressCase cases[] = {
        {"F2 on the title", ALL_HOTKEYS, XK_F2, false, HOTKEY_SETTINGS, 0},
        {"F11 in play", PLAY_HOTKEYS, XK_F11, false, HOTKEY_FULLSCREEN, 0},
        {"Alt+Enter in play", PLAY_HOTKEYS, XK_Return, true, HOTKEY_FULLSCREEN, 0},
        {"F12 in the name entry", NAME_ENTRY_HOTKEYS, XK_F12, false, HOTKEY_SCREENSHOT, 0},
        {"M in play", PLAY_HOTKEYS, XK_m, false, HOTKEY_MUTE, 0},
        {"F2 in play (the settings open from the pause)", PLAY_HOTKEYS, XK_F2, false, -1, KEY_F2},
        {"M in the name entry (a letter)", NAME_ENTRY_HOTKEYS, XK_m, false, -1, KEY_M},
        {"Enter alone on the title", ALL_HOTKEYS, XK_Return, false, -1, KEY_ENTER},
        {"F11 before any screen allows it", 0, XK_F11, false, -1, KEY_F11},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        CountedHotkeys counted(c.allowed);
        Finger alt(XK_Alt_L);
        Finger finger(c.key);
        ASSERT_TRUE(finger.ready() && alt.ready()) << "no connection of its own to the X server";
        // The keyboard is polled (as play leaves it) but not between Alt going down and the key, as on a
        // busy machine whose main thread the input thread runs ahead of: key_shifts still says no Alt.
        poll_keyboard();
        if (c.with_alt) alt.press();  // held first, as a hand does
        finger.press();
        finger.lift();
        if (c.with_alt) alt.lift();
        ASSERT_TRUE(comes_within(EVENT_WAIT, [&] {
            poll_keyboard();
            run_hotkeys();
            return counted.total() > 0 || keypressed();
        })) << "the key reached neither an action nor the key buffer";
        if (c.action >= 0) {
            EXPECT_EQ(runs[c.action], 1);
            EXPECT_EQ(counted.total(), 1);
            EXPECT_FALSE(keypressed()) << "the hotkey also reached the key buffer";
        } else {
            EXPECT_EQ(counted.total(), 0);
            ASSERT_TRUE(keypressed());
            EXPECT_EQ(readkey() >> 8, c.buffered);
        }
    }
}

// A tap of the finger's key (F11); true once the fullscreen hotkey's action has run that many times in all.
bool tap_runs_fullscreen(Finger& finger, int times)
{
    finger.press();
    finger.lift();
    return comes_within(EVENT_WAIT, [times] {
        poll_keyboard();
        run_hotkeys();
        return runs[HOTKEY_FULLSCREEN] == times;
    });
}

TEST(Hotkeys, AHeldKeyActsOnceAndAgainOnlyAfterItCameUp)
{
    XKeyboardLock keyboard;
    ASSERT_TRUE(keep_held_keys_held()) << "the X server cannot report repeats without releases";
    CountedHotkeys counted(ALL_HOTKEYS);
    Finger finger(XK_F11);
    ASSERT_TRUE(finger.ready()) << "no connection of its own to the X server";

    finger.press();  // the server repeats it after 660 ms, then 25 times a second
    ASSERT_TRUE(comes_within(EVENT_WAIT, [] {
        poll_keyboard();
        run_hotkeys();
        return runs[HOTKEY_FULLSCREEN] > 0;
    }));
    // The game's loops poll the keyboard (which updates the key array from then on) before they run the
    // hotkeys; so does this test.
    ASSERT_TRUE(comes_within(EVENT_WAIT, [] {
        poll_keyboard();
        return key[KEY_F11] != 0;
    }));
    // Held through several repeats: a second before the first, then 25 a second.
    const auto held_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < held_until) {
        poll_keyboard();
        run_hotkeys();
    }
    EXPECT_EQ(runs[HOTKEY_FULLSCREEN], 1) << "the repeats of a held key acted as presses";
    finger.lift();
    ASSERT_TRUE(comes_within(EVENT_WAIT, [] {
        poll_keyboard();
        run_hotkeys();
        return key[KEY_F11] == 0;
    }));
    run_hotkeys();  // sees it up
    EXPECT_TRUE(tap_runs_fullscreen(finger, 2)) << "a new press after the key came up did nothing";
    EXPECT_FALSE(keypressed());
}

// Moves the X server's keyboard focus away from the game's window (keys then go nowhere) and back, on a
// display connection of its own.
class FocusMover {
public:
    FocusMover() : display_(XOpenDisplay(nullptr)) {}
    ~FocusMover()
    {
        if (display_) XCloseDisplay(display_);
    }
    FocusMover(const FocusMover&) = delete;
    FocusMover& operator=(const FocusMover&) = delete;

    bool ready() const { return display_ != nullptr; }
    void away() { focus(None); }
    void back() { focus(_xwin.window); }

private:
    void focus(Window window)
    {
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }
    Display* display_;
};

// F11 pressed, and lifted while no window of the game had the focus (as while its windows change with the
// mode): the game never hears it come up. Once a mode switch settles, F11 is up again and its next press
// acts.
TEST(Hotkeys, AKeyLiftedUnheardDuringASwitchActsAgainAfterIt)
{
    XKeyboardLock keyboard;
    CountedHotkeys counted(ALL_HOTKEYS);
    Finger finger(XK_F11);
    FocusMover focus;
    ASSERT_TRUE(finger.ready() && focus.ready()) << "no connection of its own to the X server";

    finger.press();
    ASSERT_TRUE(comes_within(EVENT_WAIT, [] {
        poll_keyboard();
        run_hotkeys();
        return runs[HOTKEY_FULLSCREEN] == 1 && key[KEY_F11] != 0;
    }));
    focus.away();
    finger.lift();  // heard by no window of the game
    focus.back();
    settle_after_mode_switch(0);
    EXPECT_TRUE(comes_within(EVENT_WAIT, [] {
        poll_keyboard();
        return key[KEY_F11] == 0;
    })) << "F11 stayed down in the key array";

    EXPECT_TRUE(tap_runs_fullscreen(finger, 2)) << "F11 seemed held still: its next press did nothing";
    EXPECT_FALSE(keypressed());
}

// The library holds Left down (it heard it go down; the release went to no window of the game) while the
// keyboard has it up: once a switch settles, the game lets it go, or the ship would steer on by itself.
TEST(Hotkeys, AKeyTheGameHoldsButTheKeyboardHasUpIsLetGoWhenASwitchSettles)
{
    XKeyboardLock keyboard;
    poll_keyboard();  // as play leaves it
    _handle_key_press(0, KEY_LEFT);
    poll_keyboard();
    clear_key_buffer();
    ASSERT_NE(key[KEY_LEFT], 0);
    settle_after_mode_switch(0);
    poll_keyboard();
    EXPECT_EQ(key[KEY_LEFT], 0);
}

}  // namespace
}  // namespace vexmoor::test
