// quit_signals.cpp -- a polite request to quit from outside the program (SIGTERM at logout or shutdown,
// SIGINT from Ctrl+C, SIGHUP when the terminal closes) sets the flag the caller polls, so that the program
// ends through its normal shutdown, instead of through the default action or a library's handler, which
// aborts. A second request within two seconds of the one before it ends the program at once, for a user
// who will not wait.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <limits>

#include "base/base.h"
#include "base/replace_file.h"

namespace vexmoor {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr long long IMPATIENCE_MS = 2000;  // a second request this soon after the last one ends it at once
constexpr long long NO_REQUEST_YET = std::numeric_limits<long long>::min();

// Only lock-free atomics may be touched from a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<long long>::is_always_lock_free);
std::atomic<int> quit_signal_caught{0};
std::atomic<long long> last_request_ms{NO_REQUEST_YET};
std::atomic<int>* requested_flag = nullptr;  // set before the handlers are installed

// The monotonic clock in milliseconds; clock_gettime may be called from a signal handler.
long long monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Ends the process the way the signal does by default, so that the shell sees it was ended by that
// signal (exit status 128 + the signal's number). The temporary file of a replacement under way goes
// first; every file already replaced stays whole.
[[noreturn]] void end_at_once(int signal_number)
{
    remove_unfinished_replacement();
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

// Runs in whichever thread the signal lands on: atomics, the clock, and for a second request in a hurry
// the end of the process; nothing that is not safe in a signal handler.
void quit_signal_handler(int signal_number)
{
    const long long now = monotonic_ms();
    const long long before = last_request_ms.exchange(now);
    if (before != NO_REQUEST_YET && now - before <= IMPATIENCE_MS) end_at_once(signal_number);
    *requested_flag = 1;
    quit_signal_caught = 1;
}

}  // namespace

void catch_quit_signals(std::atomic<int>* requested)
{
    requested_flag = requested;
    struct sigaction action = {};
    action.sa_handler = quit_signal_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : QUIT_SIGNALS) sigaction(signal_number, &action, nullptr);
}

bool quit_signal_received() { return quit_signal_caught != 0; }

}  // namespace vexmoor
