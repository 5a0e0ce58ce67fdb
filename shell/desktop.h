// desktop.h -- what a player expects of a window on a desktop: the close button quits through the normal
// shutdown (so the high-score file is written), and losing the keyboard focus pauses play. A desktop
// session's request to quit (a signal at logout) takes the same way out.
#pragma once

#include <atomic>

namespace vexmoor {

// Set by the window's close button. Every screen that waits for the player treats it as the way out:
// the dialogs and the title screen as Escape, play as abandoning the game, the name entry as Enter.
extern std::atomic<int> close_requested;
// Set when the window loses the keyboard focus; the game loop takes it (exchange with 0) and pauses.
extern std::atomic<int> focus_lost;

// Hooks the close button and the focus switch. Call once the first graphics mode is set.
void install_desktop_hooks();
// What the close button does: sets close_requested and queues an Escape, which ends whatever dialog is
// up. Safe in the library's input and timer contexts, not in a signal handler.
void request_close();

// ---- Keys, shared with the library's input thread ----

// Empties the key buffer (what clear_keybuf does), safely: clear_keybuf alone can race the library's input
// thread and leave the buffer refusing every key from then on.
void clear_key_buffer();
// Puts a key (scancode << 8 | ASCII) into the key buffer as if it had been typed, safely from any thread.
void queue_key(int key);
// Called once per pass by every loop that runs without waiting (play, the GAME OVER box, the logo zoom,
// the title screen), so that the library's input thread, which needs the same display lock as the
// drawing, gets its turn at once rather than whenever the lock happens to be free.
void give_input_a_turn();

// SIGTERM, SIGINT and SIGHUP quit like the close button. Install the handlers right after allegro_init
// (which installs the library's own, which abort). The watch, started once the timer module is installed,
// passes a caught signal on to the start-up dialogs as an Escape; stop it before the game's mode is set,
// since every later screen reads close_requested itself.
void install_quit_signal_handlers();
void watch_quit_signals();
void stop_watching_quit_signals();
// True once one of those signals has arrived: a cancel in the start-up dialogs is then a quit, not a
// refusal of the choices offered.
bool quit_signal_received();

}  // namespace vexmoor
