// input_log.cpp -- with VEXMOOR_INPUT_LOG=FILE set, every key and focus event the game receives is written
// to FILE, one line each with the milliseconds since start, for finding out why a key behaved as it did:
// the X key events the library's input thread handles ("x-event", with the X key code: Escape is 9 on the
// usual key map), the key array's changes as the game reads them ("key[N]", with the library's scancode:
// KEY_ESC is 59), and the window's focus changes. The file is appended to, and each start begins with a
// line naming its process, so that the many starts of one end-to-end test can share one file.
#include <allegro.h>
#include <xalleg.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "shell/shell.h"

namespace vexmoor {

namespace {

std::FILE* input_log = nullptr;
void (*next_x_key_follower)(int, int) = nullptr;  // the hotkeys follow the same events
const auto log_start = std::chrono::steady_clock::now();

double log_ms()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - log_start).count();
}

// The library's input thread, for each X key event it does not drop as half of an auto-repeat pair.
void log_x_key(int pressed, int keycode)
{
    std::fprintf(input_log, "%10.1f x-event %-7s keycode %d\n", log_ms(), pressed ? "press" : "release", keycode);
    if (next_x_key_follower) next_x_key_follower(pressed, keycode);
}

// A change of the key array, as the game sees it (scancode, bit 7 set for a release).
void log_key_array(int scancode)
{
    std::fprintf(input_log, "%10.1f key[%d] %s\n", log_ms(), scancode & 0x7f, (scancode & 0x80) ? "up" : "down");
}

void log_focus_in() { std::fprintf(input_log, "%10.1f focus in\n", log_ms()); }
void log_focus_out() { std::fprintf(input_log, "%10.1f focus out\n", log_ms()); }

}  // namespace

void start_input_log()
{
    const char* path = std::getenv("VEXMOOR_INPUT_LOG");
    if (!path || !*path) return;
    input_log = std::fopen(path, "a");
    if (!input_log) {
        std::fprintf(stderr, "Vexmoor II: the input log %s could not be opened; playing on without it.\n", path);
        return;
    }
    std::setvbuf(input_log, nullptr, _IOLBF, 0);
    std::fprintf(input_log, "%10.1f input log of process %d\n", log_ms(), int(getpid()));
    next_x_key_follower = _xwin_keyboard_callback;
    _xwin_keyboard_callback = log_x_key;
    keyboard_lowlevel_callback = log_key_array;
    set_display_switch_callback(SWITCH_IN, log_focus_in);
    set_display_switch_callback(SWITCH_OUT, log_focus_out);
}

}  // namespace vexmoor
