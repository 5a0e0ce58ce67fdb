// test_key_bindings.cpp -- binding the controls to keys: the keys the game keeps and a key another control
// has are refused with their reason and change nothing, the defaults come back, and the world's pause reads
// the bound key.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "shell/shell.h"

namespace vexmoor::test {
namespace {

// Each case starts from a freshly constructed Settings, so a refusal is judged against the default
// bindings and no case depends on the one before it.
TEST(KeyBindings, RefusedKeysSayWhyAndChangeNothing)
{
    struct Case {
        BoundControl control;
        int scancode;
        const char* reason;
    };
    // The rows whose reason starts with "already" rely on the defaults: Left, Right and Up steer
    // and accelerate, Space fires, Z nukes and P pauses. If a default key changes, its row here
    // has to change too.
    const Case cases[] = {
        {BIND_FIRE, KEY_ESC, "leaves the game"},
        {BIND_LEFT, KEY_F2, "opens the settings"},
        {BIND_NUKE, KEY_F11, "switches fullscreen"},
        {BIND_RIGHT, KEY_F12, "takes screenshots"},
        {BIND_ACCELERATE, KEY_M, "mutes the sound"},
        {BIND_FIRE, KEY_ENTER, "is kept for menus"},
        {BIND_FIRE, KEY_ENTER_PAD, "is kept for menus"},
        {BIND_LEFT, KEY_PAUSE, "always pauses"},
        {BIND_LEFT, KEY_RIGHT, "already steers right"},
        {BIND_FIRE, KEY_Z, "already nukes"},
        {BIND_PAUSE, KEY_SPACE, "already fires"},
        {BIND_NUKE, KEY_P, "already pauses"},
        {BIND_RIGHT, KEY_UP, "already accelerates"},
        {BIND_ACCELERATE, KEY_LEFT, "already steers left"},
        {BIND_FIRE, KEY_LWIN, "belongs to the desktop"},
        {BIND_FIRE, KEY_RWIN, "belongs to the desktop"},
        {BIND_NUKE, KEY_MENU, "belongs to the desktop"},
        {BIND_FIRE, KEY_CAPSLOCK, "is a lock key"},
        {BIND_FIRE, KEY_NUMLOCK, "is a lock key"},
        {BIND_FIRE, KEY_SCRLOCK, "is a lock key"},
    };
    for (const Case& c : cases) {
        Settings s;
        // Copied before the call, so the loop below can compare every control's key, the refused
        // control's own included.
        const Settings before = s;
        const char* why = bind_key(&s, c.control, c.scancode);
        // This has to be an ASSERT: a null reason means the key was accepted, and building a
        // std::string from null on the next line would be undefined.
        ASSERT_NE(why, nullptr) << control_name(c.control) << " took scancode " << c.scancode;
        EXPECT_EQ(std::string(why), c.reason) << control_name(c.control) << ", scancode " << c.scancode;
        for (int k = 0; k < BIND_COUNT; k++) EXPECT_EQ(s.keys[k], before.keys[k]) << c.reason;
    }
}

// The calls share one Settings and their order matters: moving BIND_LEFT to A is what frees
// KEY_LEFT for BIND_RIGHT, a key that is refused as "already steers left" while the defaults
// stand.
TEST(KeyBindings, AFreeKeyOrTheControlsOwnIsTaken)
{
    Settings s;
    EXPECT_EQ(bind_key(&s, BIND_LEFT, KEY_A), nullptr);
    EXPECT_EQ(s.keys[BIND_LEFT], KEY_A);
    EXPECT_EQ(bind_key(&s, BIND_FIRE, KEY_SPACE), nullptr) << "the key it has already";
    EXPECT_EQ(bind_key(&s, BIND_RIGHT, KEY_LEFT), nullptr) << "Left is free once Left steers by A";
    EXPECT_EQ(s.keys[BIND_RIGHT], KEY_LEFT);
}

// Ctrl as fire is the classic shooter key; every modifier is bound like a letter and shown by its keycap.
TEST(KeyBindings, CtrlShiftAndAltAreBoundAndNamedAsOnTheirKeycaps)
{
    struct Case {
        BoundControl control;
        int scancode;
        const char* name;
    } cases[] = {
        {BIND_FIRE, KEY_LCONTROL, "Left Ctrl"}, {BIND_FIRE, KEY_RCONTROL, "Right Ctrl"},
        {BIND_NUKE, KEY_LSHIFT, "Left Shift"},  {BIND_NUKE, KEY_RSHIFT, "Right Shift"},
        {BIND_ACCELERATE, KEY_ALT, "Alt"},      {BIND_PAUSE, KEY_ALTGR, "AltGr"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, since two rows bind the same control and a key taken by an earlier
        // row could otherwise cause a refusal.
        Settings s;
        EXPECT_EQ(bind_key(&s, c.control, c.scancode), nullptr) << c.name;
        EXPECT_EQ(s.keys[c.control], c.scancode) << c.name;
        char name[KEY_LABEL_SIZE];
        key_name(c.scancode, name, sizeof name);
        EXPECT_STREQ(name, c.name);
    }
    Settings s;
    ASSERT_EQ(bind_key(&s, BIND_FIRE, KEY_LCONTROL), nullptr);
    // A refusal leaves the settings as they were, so asking again on the next line gets the same
    // answer, this time compared by its text.
    ASSERT_NE(bind_key(&s, BIND_NUKE, KEY_LCONTROL), nullptr) << "Ctrl fires already";
    EXPECT_STREQ(bind_key(&s, BIND_NUKE, KEY_LCONTROL), "already fires");
    char name[KEY_LABEL_SIZE];
    key_name(KEY_LWIN, name, sizeof name);
    EXPECT_STREQ(name, "Left Super") << "named, though refused";
    key_name(KEY_SPACE, name, sizeof name);
    EXPECT_STREQ(name, "Space") << "other keys keep the library's names";
}

// Every field is first moved to a value picked by the test. The keys and joystick buttons must
// then match a default-constructed Settings, while volume, mute and frame limit must keep the
// test's values.
TEST(KeyBindings, DefaultsBringBackKeysAndButtonsOnly)
{
    Settings s;
    s.keys[BIND_LEFT] = KEY_A;
    s.keys[BIND_PAUSE] = KEY_Q;
    s.joystick_fire = 5;
    s.joystick_nuke = 6;
    s.music_volume = 30;
    s.muted = true;
    s.frame_limit = 60;
    restore_default_bindings(&s);
    const Settings defaults;
    for (int k = 0; k < BIND_COUNT; k++) EXPECT_EQ(s.keys[k], defaults.keys[k]) << control_name(BoundControl(k));
    EXPECT_EQ(s.joystick_fire, defaults.joystick_fire);
    EXPECT_EQ(s.joystick_nuke, defaults.joystick_nuke);
    EXPECT_EQ(s.music_volume, 30);
    EXPECT_TRUE(s.muted);
    EXPECT_EQ(s.frame_limit, 60);
}

// Input is faked by writing straight into Allegro's key and joy arrays, with no polling between a
// write and the check that reads it. These arrays and settings are global, so the test puts back
// what it changes; the checks are EXPECTs, which carry on after a failure and still reach that
// cleanup.
TEST(KeyBindings, TheBoundKeyIsTheOneReadAndButtonsOutsideTheRangeNever)
{
    const Settings saved = settings;
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
    settings.keys[BIND_FIRE] = KEY_K;
    key[KEY_SPACE] = 1;
    EXPECT_FALSE(control_key_down(BIND_FIRE)) << "the old key";
    key[KEY_K] = 1;
    EXPECT_TRUE(control_key_down(BIND_FIRE));
    key[KEY_SPACE] = 0;
    key[KEY_K] = 0;
    // Marks the slot just past the last valid button as pressed, so the false below can only come
    // from the range check and not from an idle button.
    joy[0].button[JOYSTICK_BUTTONS].b = 1;
    EXPECT_FALSE(joystick_button_held(JOYSTICK_BUTTONS));
    EXPECT_FALSE(joystick_button_held(-1));
    joy[0].button[JOYSTICK_BUTTONS].b = 0;
    joy[0].button[3].b = 1;
    EXPECT_TRUE(joystick_button_held(3));
    joy[0].button[3].b = 0;
    settings = saved;
}

}  // namespace
}  // namespace vexmoor::test
