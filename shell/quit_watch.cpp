// quit_watch.cpp -- the quit signals reach the game's screens: a caught signal asks to quit as the window's
// close button does (close_requested), and while the start-up dialogs are up the watch hands it on to them
// as the Escape that ends them.
#include <allegro.h>

#include "base/base.h"
#include "shell/desktop.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int WATCH_MS = 20;  // how soon a caught signal reaches the screens that wait for keys

// Timer context: hands a caught signal on as the close button does, with the Escape that ends whatever
// start-up dialog is up (which a signal handler itself may not queue). It is queued again on every call,
// as a dialog that starts by emptying the key buffer would lose one queued earlier.
void quit_signal_watch()
{
    if (quit_signal_received()) request_close();
}

}  // namespace

void install_quit_signal_handlers() { catch_quit_signals(&close_requested); }

void watch_quit_signals() { install_int(quit_signal_watch, WATCH_MS); }

void stop_watching_quit_signals() { remove_int(quit_signal_watch); }

}  // namespace vexmoor
