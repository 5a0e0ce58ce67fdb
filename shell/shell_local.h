// shell_local.h -- the shell's own wiring of the window, the keyboard and the quit signals, which only
// start-up calls: the close button quits through the normal shutdown (so the high-score file is written),
// losing the keyboard focus pauses play, a held key stays held however busy the machine is, and a desktop
// session's request to quit (a signal at logout) takes the same way out as the close button.
#pragma once

#include <allegro.h>

namespace vexmoor {

// Holds the display lock while it lives, as long as a screen exists (not in text mode, before the first
// mode or after the last). On X11 the library's input thread holds the same lock while it reads events
// from the display connection and adds keys to the key buffer (acquire_bitmap(screen) takes it).
class DisplayLock {
public:
    DisplayLock() : held_(screen) { if (held_) acquire_bitmap(held_); }
    ~DisplayLock() { if (held_) release_bitmap(held_); }
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    BITMAP* held_;
};

// Hooks the close button and the focus switch. Call once the first graphics mode is set.
void install_desktop_hooks();
// What the close button does: sets close_requested and queues an Escape, which ends whatever dialog is
// up. Safe in the library's input and timer contexts, not in a signal handler.
void request_close();

// SIGTERM, SIGINT and SIGHUP quit like the close button; a second one within two seconds of the one
// before it ends the process at once, as that signal does by default (a file being replaced keeps its
// old contents). Install the handlers right after allegro_init (which installs the library's own, which
// abort). The watch, started once the timer module is installed, passes a caught signal on to the
// start-up dialogs as an Escape; stop it before the game's mode is set, since every later screen reads
// close_requested itself.
void install_quit_signal_handlers();
void watch_quit_signals();
void stop_watching_quit_signals();
// True once one of those signals has arrived: a cancel in the start-up dialogs is then a quit, not a
// refusal of the choices offered.
bool quit_signal_received();

// Removes the temporary file of a replace_file under way, if there is one, leaving the file it was to
// replace as it was. Only calls that are safe in a signal handler: it is for a process ended at once.
void remove_unfinished_replacement();

// Asks the X server to report the repeats of a held key as presses alone, without the release before each
// that the library can mistake for the key coming up. Call once a graphics mode is set. False when the
// server cannot (no XKB): the library then pairs the releases with their presses as well as it can.
bool keep_held_keys_held();

// With VEXMOOR_INPUT_LOG naming a file, logs every key and focus event the game receives to it. Call once
// the keyboard is installed and the focus switch is hooked.
void start_input_log();

}  // namespace vexmoor
