// game_over_keys.cpp -- which key presses and joystick buttons may end the GAME OVER box: a player still
// tapping fire as the ship is wrecked must see the box and the final score before a key takes it away.
#include <chrono>

#include "game/game.h"
#include "game/game_over_keys.h"
#include "shell/shell.h"

namespace vexmoor {

long long box_clock_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void begin_box_keys(BoxKeys* box, const volatile char* keys_down, bool button_down, long long now)
{
    for (int k = 0; k < KEY_MAX; ++k) box->held[k] = keys_down[k] != 0;
    box->button_held = button_down;
    box->started = now;
}

namespace {

bool box_still_deaf(const BoxKeys& box, long long now) { return now - box.started < BOX_DEAF_MS; }

// The most presses the library's key buffer holds.
constexpr int KEY_BUFFER_PRESSES = 64;

}  // namespace

void release_box_keys(BoxKeys* box, const volatile char* keys_down, bool button_down, long long now)
{
    // A key that goes down in the first half second is held on from the fight as much as one that was down
    // already: the repeats of either are no new press.
    const bool deaf = box_still_deaf(*box, now);
    for (int k = 0; k < KEY_MAX; ++k) box->held[k] = keys_down[k] && (box->held[k] || deaf);
    box->button_held = button_down && (box->button_held || deaf);
}

bool box_press_counts(const BoxKeys& box, int scancode, long long now)
{
    if (box_still_deaf(box, now)) return false;
    return scancode <= 0 || scancode >= KEY_MAX || !box.held[scancode];
}

bool box_button_counts(const BoxKeys& box, bool button_down, long long now)
{
    return button_down && !box.button_held && !box_still_deaf(box, now);
}

bool box_keys_end(BoxKeys* box, bool button_down, long long now)
{
    int typed[KEY_BUFFER_PRESSES];
    char down[KEY_MAX];
    const int presses = take_typed_keys(typed, KEY_BUFFER_PRESSES, down);
    bool ends = false;
    for (int i = 0; i < presses; ++i)
        if (box_press_counts(*box, typed[i], now)) ends = true;
    release_box_keys(box, down, button_down, now);
    return ends;
}

}  // namespace vexmoor
