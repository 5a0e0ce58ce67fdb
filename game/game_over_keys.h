// game_over_keys.h -- which presses may end the GAME OVER box.
#pragma once

#include <allegro.h>

namespace vexmoor {

// Which presses may end the GAME OVER box, so that the box and its score are always seen: none in the box's
// first BOX_DEAF_MS (a tap meant for the fight lands there), and none of a key or joystick button that was
// down when the box appeared or went down in that time, until it has come up once (the X server's repeats
// of a held key come as presses). Times are milliseconds of a steady clock (box_clock_ms): the box is no
// part of the world, which keeps its own clock.
constexpr int BOX_DEAF_MS = 500;
struct BoxKeys {
    bool held[KEY_MAX] = {};      // down when the box appeared or in its first ticks, and not released since
    bool button_held = false;     // the same for joystick buttons 1 and 2 together
    long long started = 0;        // box_clock_ms when the box appeared
};
// Milliseconds of the steady clock, for BoxKeys.
long long box_clock_ms();
// The box appears now (box_clock_ms) with these keys (the library's key array) and buttons down.
void begin_box_keys(BoxKeys* box, const volatile char* keys_down, bool button_down, long long now);
// A look at the key array and the buttons at time now: a key or the buttons that came up count again from
// now on; one that is down in the first half second joins the held ones.
void release_box_keys(BoxKeys* box, const volatile char* keys_down, bool button_down, long long now);
// True when a press of scancode at time now ends the box.
bool box_press_counts(const BoxKeys& box, int scancode, long long now);
// True when the buttons, down at time now, end the box.
bool box_button_counts(const BoxKeys& box, bool button_down, long long now);
// Empties the key buffer and then looks at the key array (release_box_keys), at one moment: true when one of
// the buffer's presses ends the box (the others are dropped). The presses are judged against the keys held
// before that look, so a held key's repeat that waited in the buffer while the key came up ends nothing.
bool box_keys_end(BoxKeys* box, bool button_down, long long now);

}  // namespace vexmoor
