// desktop.cpp -- the window's close button and focus changes, turned into flags the game's loops read,
// and the focus and keys put right after the game's mode is set anew at run time.
#include "shell/desktop.h"

#include "shell/display_lock.h"
#include "shell/hotkeys.h"
#include "shell/shell.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <xalleg.h>

#include <array>

namespace vexmoor {

std::atomic<int> close_requested{0};
std::atomic<int> focus_lost{0};

namespace {

// Keys held when the focus leaves would otherwise stay down until pressed again. They are let go through
// the library, which then forgets them in a polled keyboard too; the hotkeys forget them as well.
void switch_out_proc()
{
    focus_lost = 1;
    for (int k = 1; k < KEY_MAX; k++) {
        if (key[k]) _handle_key_release(k);
    }
    forget_keys_up(nullptr);
}

// A key lifted while the old window went and the new one came up is released where no window of the game
// hears it, and the library keeps it down until its next press. Lets go of every key the library has
// down that the X server has up. Call with the display locked, after the switch's events were handled.
void let_go_of_keys_lifted_unheard()
{
    if (keyboard_needs_poll()) poll_keyboard();  // the key array as the library has it now
    char keymap[32];
    XQueryKeymap(_xwin.display, keymap);
    std::array<bool, KEY_MAX> down{};
    for (int code = 0; code < 256; code++) {
        const int scancode = _xwin.keycode_to_scancode[code];
        if (keymap_has(keymap, code) && scancode > 0 && scancode < KEY_MAX) down[scancode] = true;
    }
    for (int scancode = 1; scancode < KEY_MAX; scancode++) {
        if (key[scancode] && !down[scancode]) _handle_key_release(scancode);
    }
    forget_keys_up(keymap);
}

}  // namespace

// The Escape it queues ends whatever dialog is up (the mode selector and the strategy dialog cancel, the
// name entry closes with the name typed so far).
void request_close()
{
    close_requested = 1;
    queue_key((KEY_ESC << 8) | 27);
}

void install_desktop_hooks()
{
    set_close_button_callback(request_close);
    if (set_display_switch_mode(SWITCH_BACKGROUND) == 0) set_display_switch_callback(SWITCH_OUT, switch_out_proc);
}

void settle_after_mode_switch(int focus_lost_before)
{
    if (_xwin.display) {
        DisplayLock lock;  // the library's input thread reads the same connection
        XSync(_xwin.display, False);  // the focus events of the switch are now in the queue
        _xwin_handle_input();         // and handled here, before play looks at focus_lost again
        let_go_of_keys_lifted_unheard();
    }
    focus_lost = focus_lost_before;
}

}  // namespace vexmoor
