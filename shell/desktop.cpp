// desktop.cpp -- the window's close button and focus changes, turned into flags the game's loops read.
#include "shell/shell_local.h"

#include "shell/shell.h"

#include <allegro.h>
#include <xalleg.h>

namespace vexmoor {

std::atomic<int> close_requested{0};
std::atomic<int> focus_lost{0};

namespace {

// Keys held when the focus leaves would otherwise stay down in the key array until pressed again.
void switch_out_proc()
{
    focus_lost = 1;
    for (int k = 0; k < KEY_MAX; k++) key[k] = 0;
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
    }
    focus_lost = focus_lost_before;
}

}  // namespace vexmoor
