// quit_signals.cpp -- a polite request to quit from outside the window (SIGTERM at logout or shutdown,
// SIGINT from Ctrl+C, SIGHUP when the terminal closes) ends the game as the window's close button does,
// through the normal shutdown, instead of through the library's handler, which aborts.
#include <allegro.h>

#include <csignal>

#include "shell/shell_local.h"

#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int WATCH_MS = 20;  // how soon a caught signal reaches the screens that wait for keys

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> quit_signal_caught{0};

// Runs in whichever thread the signal lands on: two atomic stores and nothing else.
void quit_signal_handler(int)
{
    close_requested = 1;
    quit_signal_caught = 1;
}

// Timer context: hands a caught signal on as the close button does, with the Escape that ends whatever
// start-up dialog is up (which a signal handler itself may not queue). It is queued again on every call,
// as a dialog that starts by emptying the key buffer would lose one queued earlier.
void quit_signal_watch()
{
    if (quit_signal_caught) request_close();
}

}  // namespace

void install_quit_signal_handlers()
{
    struct sigaction action = {};
    action.sa_handler = quit_signal_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : QUIT_SIGNALS) sigaction(signal_number, &action, nullptr);
}

void watch_quit_signals() { install_int(quit_signal_watch, WATCH_MS); }

void stop_watching_quit_signals() { remove_int(quit_signal_watch); }

bool quit_signal_received() { return quit_signal_caught != 0; }

}  // namespace vexmoor
