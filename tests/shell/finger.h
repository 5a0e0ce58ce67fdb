// finger.h -- a finger on the X server's keyboard for the shell's tests: key events sent through the X
// test extension on a display connection of its own, as the server sees a player press and lift a key.
// A test that uses one holds the X server's keyboard first (XKeyboardLock, tests/support/test_support.h).
#pragma once

#include <allegro.h>
#include <xalleg.h>

#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace vexmoor::test {

// A finger on one key of the X server's keyboard, through a display connection of its own. The game's
// window has the keyboard focus. The key comes up when the finger goes, whatever happened meanwhile.
class Finger {
public:
    explicit Finger(KeySym key) : display_(XOpenDisplay(nullptr))
    {
        if (!display_) return;
        code_ = XKeysymToKeycode(display_, key);
        XSetInputFocus(display_, _xwin.window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }
    ~Finger()
    {
        if (!display_) return;
        if (down_) lift();
        XCloseDisplay(display_);
    }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    bool ready() const { return display_ && code_ != 0; }
    KeyCode code() const { return code_; }
    void press() { send(true); }
    void lift() { send(false); }

private:
    void send(bool down)
    {
        XTestFakeKeyEvent(display_, code_, down, CurrentTime);
        XSync(display_, False);
        down_ = down;
    }

    Display* display_;
    KeyCode code_ = 0;
    bool down_ = false;
};

// Polls condition every 5 ms until it holds (true) or the wait runs out (false).
inline bool comes_within(std::chrono::steady_clock::duration wait, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace vexmoor::test
