// shell_local.h -- the shell's own wiring of the window and the quit signals, which only start-up calls:
// the close button quits through the normal shutdown (so the high-score file is written), losing the
// keyboard focus pauses play, and a desktop session's request to quit (a signal at logout) takes the
// same way out as the close button.
#pragma once

namespace vexmoor {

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

// With VEXMOOR_INPUT_LOG naming a file, logs every key and focus event the game receives to it. Call once
// the keyboard is installed and the focus switch is hooked.
void start_input_log();

}  // namespace vexmoor
