// key_bindings.cpp -- which keys steer, accelerate, fire, nuke and pause, and which keys may be bound to
// them: the keys the game keeps for itself (and the desktop's and lock keys) are refused, and so is a key that
// already has another control; Ctrl, Shift and Alt may be bound like any other key.
#include <cctype>
#include <cstdio>

#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr const char* CONTROL_NAMES[BIND_COUNT] = {"Left", "Right", "Accelerate", "Fire", "Nuke", "Pause"};

// What the control does, after "already": the word a refused duplicate gets.
constexpr const char* CONTROL_DUTIES[BIND_COUNT] = {
    "already steers left", "already steers right", "already accelerates",
    "already fires",       "already nukes",        "already pauses",
};

struct KeptKey {
    int scancode;
    const char* reason;
};
constexpr KeptKey KEPT_KEYS[] = {
    {KEY_ESC, "leaves the game"},
    {KEY_F2, "opens the settings"},
    {KEY_F11, "switches fullscreen"},
    {KEY_F12, "takes screenshots"},
    {KEY_M, "mutes the sound"},
    {KEY_ENTER, "is kept for menus"},
    {KEY_ENTER_PAD, "is kept for menus"},
    {KEY_PAUSE, "always pauses"},
    {KEY_LWIN, "belongs to the desktop"},
    {KEY_RWIN, "belongs to the desktop"},
    {KEY_MENU, "belongs to the desktop"},
    {KEY_SCRLOCK, "is a lock key"},
    {KEY_NUMLOCK, "is a lock key"},
    {KEY_CAPSLOCK, "is a lock key"},
};

// The modifiers and the desktop's keys under the names on their keycaps (the library names them after the X
// server's key symbols, such as "Control_L").
struct ModifierName {
    int scancode;
    const char* name;
};
constexpr ModifierName MODIFIER_NAMES[] = {
    {KEY_LCONTROL, "Left Ctrl"}, {KEY_RCONTROL, "Right Ctrl"}, {KEY_LSHIFT, "Left Shift"},
    {KEY_RSHIFT, "Right Shift"}, {KEY_ALT, "Alt"},             {KEY_ALTGR, "AltGr"},
    {KEY_LWIN, "Left Super"},    {KEY_RWIN, "Right Super"},    {KEY_MENU, "Menu"},
};

}  // namespace

const char* control_name(BoundControl control) { return CONTROL_NAMES[control]; }

const char* binding_refusal(const Settings& s, BoundControl control, int scancode)
{
    if (scancode <= 0 || scancode >= KEY_MAX) return "not a key";
    for (const KeptKey& kept : KEPT_KEYS) {
        if (kept.scancode == scancode) return kept.reason;
    }
    for (int other = 0; other < BIND_COUNT; other++) {
        if (other != control && s.keys[other] == scancode) return CONTROL_DUTIES[other];
    }
    return nullptr;
}

const char* bind_key(Settings* s, BoundControl control, int scancode)
{
    const char* refusal = binding_refusal(*s, control, scancode);
    if (!refusal) s->keys[control] = scancode;
    return refusal;
}

void restore_default_bindings(Settings* s)
{
    const Settings defaults;
    for (int c = 0; c < BIND_COUNT; c++) s->keys[c] = defaults.keys[c];
    s->joystick_fire = defaults.joystick_fire;
    s->joystick_nuke = defaults.joystick_nuke;
}

void key_name(int scancode, char* out, std::size_t size)
{
    for (const ModifierName& modifier : MODIFIER_NAMES) {
        if (modifier.scancode == scancode) {
            std::snprintf(out, size, "%s", modifier.name);
            return;
        }
    }
    std::snprintf(out, size, "%s", scancode_to_name(scancode));
    if (out[0]) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
}

bool control_key_down(BoundControl control) { return key[settings.keys[control]] != 0; }

bool joystick_button_held(int button)
{
    return button >= 0 && button < JOYSTICK_BUTTONS && joy[0].button[button].b;
}

}  // namespace vexmoor
