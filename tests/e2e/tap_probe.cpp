// tap_probe.cpp -- taps a key the way a quick finger does and times how long the game takes to act on it,
// and waits, looking every 2 ms, for what the game shows.
//
//   tap_probe tap WINDOW_ID KEYSYM HOLD_MS TIMEOUT_MS AREA
//       Gives WINDOW_ID the keyboard focus, presses KEYSYM (an X key name such as Escape or space) through
//       the X test extension, holds it HOLD_MS milliseconds and releases it. From the press on, waits until
//       AREA is dark (every pixel black) or the window is gone (the game quit), for at most TIMEOUT_MS.
//       Prints "acted MS" with the reaction time in milliseconds, or "ignored"; "already" when AREA was
//       dark before the press.
//   tap_probe taps_until_still WINDOW_ID KEYSYM HOLD_MS PERIOD_MS STILL_MS TIMEOUT_MS AREA
//       A player fighting on: taps KEYSYM (held HOLD_MS) every PERIOD_MS while AREA keeps changing, and once
//       it has stood still for STILL_MS taps once more at once. Prints "still MS", the milliseconds from
//       the last change seen to that last press.
//   tap_probe lit AREA TIMEOUT_MS
//       Waits until some pixel of AREA is not black.
//   tap_probe still AREA STILL_MS TIMEOUT_MS
//       Waits until AREA has not changed for STILL_MS milliseconds.
//   tap_probe moving AREA TIMEOUT_MS
//       Waits until AREA changes from one look to the next with something drawn in it both times: an
//       animation runs there (a screen being cleared, or a frozen picture, is not one).
//
// AREA is WxH+X+Y on the root window. Exit code 0 when the awaited thing happened, 1 when it did not, 2 on
// a usage or display error.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <thread>

#include "screen_grab.h"

namespace {

using Clock = std::chrono::steady_clock;

using Area = e2e::ScreenArea;

bool window_lost = false;

int note_lost_window(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadMatch || error->error_code == BadDrawable)
        window_lost = true;
    return 0;
}

bool window_exists(Display* display, Window window)
{
    XWindowAttributes attributes;
    window_lost = false;
    const Status status = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    return status != 0 && !window_lost;
}

// Every pixel is black (a little noise from colour conversion allowed per channel).
bool all_dark(const std::vector<std::uint8_t>& rgb)
{
    return std::all_of(rgb.begin(), rgb.end(), [](std::uint8_t channel) { return channel <= 8; });
}

// Every pixel of the region is black. The picture is kept from one poll to the next.
bool region_dark(Display* display, const Area& r)
{
    static e2e::ScreenPicture picture;
    if (!e2e::grab_screen(display, r, &picture)) return false;
    return all_dark(picture.rgb);
}

// The area's pixels, as the X server holds them now; empty when it cannot be read.
std::vector<std::uint8_t> area_pixels(Display* display, const Area& r)
{
    e2e::ScreenPicture picture;
    e2e::grab_screen(display, r, &picture);
    return std::move(picture.rgb);
}

bool acted(Display* display, Window window, const Area& r)
{
    return !window_exists(display, window) || region_dark(display, r);
}

void pause_a_moment() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

int tap(Display* display, Window window, const char* key, std::chrono::milliseconds hold,
        std::chrono::milliseconds timeout, const Area& r)
{
    const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(key));
    if (keycode == 0) {
        std::fprintf(stderr, "unknown key %s\n", key);
        return 2;
    }
    if (acted(display, window, r)) {
        std::printf("already\n");
        return 1;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const auto pressed = Clock::now();
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XFlush(display);
    bool released = false;
    for (;;) {
        const auto now = Clock::now();
        if (!released && now - pressed >= hold) {
            XTestFakeKeyEvent(display, keycode, False, CurrentTime);
            XFlush(display);
            released = true;
        }
        if (acted(display, window, r)) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - pressed).count();
            if (!released) XTestFakeKeyEvent(display, keycode, False, CurrentTime);
            XSync(display, False);
            std::printf("acted %ld\n", static_cast<long>(ms));
            return 0;
        }
        if (released && now - pressed > timeout) break;
        pause_a_moment();
    }
    XSync(display, False);
    std::printf("ignored\n");
    return 1;
}

// Follows the changes of an area: the time it last changed.
struct AreaWatch {
    std::vector<std::uint8_t> last;
    Clock::time_point changed = Clock::now();
    void look(Display* display, const Area& r)
    {
        std::vector<std::uint8_t> now = area_pixels(display, r);
        if (now != last || now.empty()) {
            last = std::move(now);
            changed = Clock::now();
        }
    }
};

// Presses keycode and releases it HOLD_MS later, looking at the area meanwhile.
void hold_key_watching(Display* display, KeyCode keycode, std::chrono::milliseconds hold, const Area& r,
                       AreaWatch* watch)
{
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XFlush(display);
    const auto pressed = Clock::now();
    while (Clock::now() - pressed < hold) {
        watch->look(display, r);
        pause_a_moment();
    }
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XFlush(display);
}

int taps_until_still(Display* display, Window window, const char* key, std::chrono::milliseconds hold,
                     std::chrono::milliseconds period, std::chrono::milliseconds still,
                     std::chrono::milliseconds timeout, const Area& r)
{
    const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(key));
    if (keycode == 0) {
        std::fprintf(stderr, "unknown key %s\n", key);
        return 2;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const auto deadline = Clock::now() + timeout;
    auto next_tap = Clock::now();
    AreaWatch watch;
    watch.look(display, r);
    for (;;) {
        const auto now = Clock::now();
        if (now > deadline) return 1;
        watch.look(display, r);
        if (Clock::now() - watch.changed >= still) {
            const auto since = Clock::now() - watch.changed;
            hold_key_watching(display, keycode, hold, r, &watch);
            XSync(display, False);
            std::printf("still %ld\n", static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
            return 0;
        }
        if (now >= next_tap) {
            next_tap = now + period;
            hold_key_watching(display, keycode, hold, r, &watch);
        }
        pause_a_moment();
    }
}

int wait_lit(Display* display, const Area& r, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (region_dark(display, r)) {
        if (Clock::now() > deadline) return 1;
        pause_a_moment();
    }
    return 0;
}

int wait_still(Display* display, const Area& r, std::chrono::milliseconds still, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::vector<std::uint8_t> last = area_pixels(display, r);
    auto since = Clock::now();
    for (;;) {
        pause_a_moment();
        std::vector<std::uint8_t> now = area_pixels(display, r);
        if (now != last || now.empty()) {
            last = std::move(now);
            since = Clock::now();
        } else if (Clock::now() - since >= still) {
            return 0;
        }
        if (Clock::now() > deadline) return 1;
    }
}

int wait_moving(Display* display, const Area& r, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::vector<std::uint8_t> last = area_pixels(display, r);
    for (;;) {
        pause_a_moment();
        std::vector<std::uint8_t> now = area_pixels(display, r);
        if (!now.empty() && !last.empty() && now != last && !all_dark(now) && !all_dark(last)) return 0;
        last = std::move(now);
        if (Clock::now() > deadline) return 1;
    }
}

int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s tap WINDOW_ID KEYSYM HOLD_MS TIMEOUT_MS AREA\n"
                 "       %s taps_until_still WINDOW_ID KEYSYM HOLD_MS PERIOD_MS STILL_MS TIMEOUT_MS AREA\n"
                 "       %s lit AREA TIMEOUT_MS\n"
                 "       %s still AREA STILL_MS TIMEOUT_MS\n"
                 "       %s moving AREA TIMEOUT_MS\n",
                 program, program, program, program, program);
    return 2;
}

std::chrono::milliseconds ms_argument(const char* text) { return std::chrono::milliseconds(std::atoi(text)); }

}  // namespace

int main(int argc, char** argv)
{
    Area r{};
    const char* command = argc > 1 ? argv[1] : "";
    const bool tapping = std::strcmp(command, "tap") == 0 && argc == 7 && e2e::parse_area(argv[6], &r);
    const bool fighting = std::strcmp(command, "taps_until_still") == 0 && argc == 9 && e2e::parse_area(argv[8], &r);
    const bool lighting = std::strcmp(command, "lit") == 0 && argc == 4 && e2e::parse_area(argv[2], &r);
    const bool standing = std::strcmp(command, "still") == 0 && argc == 5 && e2e::parse_area(argv[2], &r);
    const bool moving = std::strcmp(command, "moving") == 0 && argc == 4 && e2e::parse_area(argv[2], &r);
    if (!tapping && !fighting && !lighting && !standing && !moving) return usage(argv[0]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(note_lost_window);
    if (tapping)
        return tap(display, std::strtoul(argv[2], nullptr, 0), argv[3], ms_argument(argv[4]), ms_argument(argv[5]), r);
    if (fighting)
        return taps_until_still(display, std::strtoul(argv[2], nullptr, 0), argv[3], ms_argument(argv[4]),
                                ms_argument(argv[5]), ms_argument(argv[6]), ms_argument(argv[7]), r);
    if (lighting) return wait_lit(display, r, ms_argument(argv[3]));
    if (moving) return wait_moving(display, r, ms_argument(argv[3]));
    return wait_still(display, r, ms_argument(argv[3]), ms_argument(argv[4]));
}
