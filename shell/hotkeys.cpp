// hotkeys.cpp -- the keys that work on every screen: F2 opens the settings, Alt+Enter or F11 switches
// between fullscreen and a window, F12 saves a screenshot and M mutes the sound. The library's input
// thread hands every key it is about to put into the key buffer to keyboard_ucallback; a hotkey is taken
// there and kept out of the buffer, so the screens that leave on any key (the title, the GAME OVER box)
// never see it. Its action runs later on the main thread, in run_hotkeys, which every loop that shows
// frames calls once a pass.
//
// Which keys are down is followed from each X key event as it arrives: whether Alt was down when Enter
// went down, and whether a hotkey's own key is still down (it acts again only after it came up). The key
// array and key_shifts will not do: once a loop has polled the keyboard, they change, and the keys reach
// keyboard_ucallback, only when the main thread polls it again, by which time Alt may be up already
// (the hand lifts it first) or Enter long up.
#include <allegro.h>
#include <xalleg.h>

#include <array>

#include "shell/hotkeys.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

std::array<HotkeyAction, HOTKEY_COUNT> actions{};

// Set by the input thread, taken by the main thread: a press waiting for its action, and a key held down
// (the X server repeats a held key as presses alone; only the first one acts).
std::array<std::atomic<int>, HOTKEY_COUNT> pending{};
std::array<std::atomic<int>, HOTKEY_COUNT> held{};
std::atomic<unsigned> allowed{0};

// The X key codes down now, as the input thread heard them.
std::array<std::atomic<bool>, 256> x_key_down{};

// Whether a key with the library's scancode is down now.
bool down_now(int scancode)
{
    for (int code = 0; code < 256; code++) {
        if (x_key_down[code] && _xwin.keycode_to_scancode[code] == scancode) return true;
    }
    return false;
}

// Whether Alt was down when Enter last went down.
std::atomic<bool> enter_with_alt{false};

bool is_enter(int scancode) { return scancode == KEY_ENTER || scancode == KEY_ENTER_PAD; }

// In the library's input thread, for each X key event it passes on, before the library handles it.
void (*next_x_key_follower)(int, int) = nullptr;
void follow_x_key(int pressed, int keycode)
{
    if (keycode >= 0 && keycode < 256) {
        x_key_down[keycode] = pressed != 0;
        if (pressed && is_enter(_xwin.keycode_to_scancode[keycode]))
            enter_with_alt = down_now(KEY_ALT) || down_now(KEY_ALTGR);
    }
    if (next_x_key_follower) next_x_key_follower(pressed, keycode);
}

int hotkey_scancode(Hotkey hotkey)
{
    switch (hotkey) {
    case HOTKEY_SETTINGS: return KEY_F2;
    case HOTKEY_FULLSCREEN: return KEY_F11;
    case HOTKEY_SCREENSHOT: return KEY_F12;
    case HOTKEY_MUTE: return KEY_M;
    case HOTKEY_COUNT: break;
    }
    return 0;
}

int which_hotkey(int scancode)
{
    if (is_enter(scancode) && enter_with_alt) return HOTKEY_FULLSCREEN;
    for (int h = 0; h < HOTKEY_COUNT; h++) {
        if (scancode == hotkey_scancode(static_cast<Hotkey>(h))) return h;
    }
    return -1;
}

// In the library's input thread: a hotkey the current screen takes is swallowed (no character and no
// scancode keep it out of the buffer); every other key goes on as it came.
int take_hotkey(int character, int* scancode)
{
    const int h = which_hotkey(*scancode);
    if (h < 0 || !(allowed.load() & (1u << h))) return character;
    if (!held[h].exchange(1)) pending[h] = 1;
    *scancode = 0;
    return 0;
}

bool hotkey_key_down(int h)
{
    if (h == HOTKEY_FULLSCREEN) return down_now(KEY_F11) || down_now(KEY_ENTER) || down_now(KEY_ENTER_PAD);
    return down_now(hotkey_scancode(static_cast<Hotkey>(h)));
}

}  // namespace

void set_hotkey_action(Hotkey hotkey, HotkeyAction action) { actions[hotkey] = action; }

void install_hotkeys()
{
    keyboard_ucallback = take_hotkey;
    if (_xwin_keyboard_callback != follow_x_key) {
        next_x_key_follower = _xwin_keyboard_callback;
        _xwin_keyboard_callback = follow_x_key;
    }
}

void forget_keys_up(const char* keymap)
{
    for (int code = 0; code < 256; code++) {
        if (!keymap || !keymap_has(keymap, code)) x_key_down[code] = false;
    }
}

void allow_hotkeys(unsigned hotkeys) { allowed = hotkeys; }

unsigned allowed_hotkeys() { return allowed; }

bool run_hotkeys()
{
    bool redraw = false;
    for (int h = 0; h < HOTKEY_COUNT; h++) {
        if (held[h] && !hotkey_key_down(h)) held[h] = 0;  // the key came up: its next press acts again
        if (!pending[h].exchange(0)) continue;
        if (actions[h] && (allowed.load() & (1u << h))) redraw = actions[h]() || redraw;
    }
    return redraw;
}

}  // namespace vexmoor
