// hotkeys.cpp -- the keys that work on every screen: F2 opens the settings, Alt+Enter or F11 switches
// between fullscreen and a window, F12 saves a screenshot and M mutes the sound. The library's input
// thread hands every key it is about to put into the key buffer to keyboard_ucallback; a hotkey is taken
// there and kept out of the buffer, so the screens that leave on any key (the title, the GAME OVER box)
// never see it. Its action runs later on the main thread, in run_hotkeys, which every loop that shows
// frames calls once a pass.
#include <allegro.h>

#include <array>

#include "shell/shell.h"

namespace vexmoor {

namespace {

std::array<HotkeyAction, HOTKEY_COUNT> actions{};

// Set by the input thread, taken by the main thread: a press waiting for its action, and a key held down
// (the X server repeats a held key as presses alone; only the first one acts).
std::array<std::atomic<int>, HOTKEY_COUNT> pending{};
std::array<std::atomic<int>, HOTKEY_COUNT> held{};
std::atomic<unsigned> allowed{0};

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
    if (scancode == KEY_ENTER && (key_shifts & KB_ALT_FLAG)) return HOTKEY_FULLSCREEN;
    if (scancode == KEY_ENTER_PAD && (key_shifts & KB_ALT_FLAG)) return HOTKEY_FULLSCREEN;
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
    if (h == HOTKEY_FULLSCREEN) return key[KEY_F11] || key[KEY_ENTER] || key[KEY_ENTER_PAD];
    return key[hotkey_scancode(static_cast<Hotkey>(h))] != 0;
}

}  // namespace

void set_hotkey_action(Hotkey hotkey, HotkeyAction action) { actions[hotkey] = action; }

void install_hotkeys() { keyboard_ucallback = take_hotkey; }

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
