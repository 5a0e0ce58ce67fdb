// replay_run.h -- running a recording from the command line: -replay FILE plays it back (as a game to
// watch, or with -verify as the quick check), -record FILE keeps the next game's recording as well, and
// the end line tells whether the playback matched.
#pragma once

namespace vexmoor {

// Reads "-replay FILE", "-record FILE" and "-verify" (without regard to case); other arguments are left
// to the other switches. FILE must be there, not empty and not start with '-' (another switch): false and
// a message on stderr otherwise. With -replay the file is opened at once: false (and a message on stderr
// naming the file and what is wrong with it) when it cannot be played. Without -replay every game is
// recorded.
bool replay_parse_command_line(int argc, const char* const* argv);
// True when the playback is the quick check: no display, no opening, no waiting on the timers.
bool replay_verifying();
// Null when a playback may run at width x height (or nothing is played back); otherwise the message
// that refuses it.
const char* replay_refuse_screen(int width, int height);

// Plays the recording back once as a game (opening, play, GAME OVER box; no name entry) and prints the
// end line on stdout. Returns the exit code: 0 when it matches the recording, 1 otherwise.
int replay_watch();
// The quick check, the whole program for -verify: starts the library without a display (no window,
// sound, timers or input; start_without_display), runs the recording's ticks as fast as they go on a play
// field of the recording's size, prints the end line and shuts down, writing no file. Returns the exit
// code as replay_watch does. A quit request (close_requested) ends it early with a line that says so (and
// any difference found by then) and exit code 1.
int replay_verify();
// The quick check's run itself, on the play field, data and effects already there: the ticks back to back
// with no frame, then the end line. Returns the exit code as replay_verify does.
int replay_check();
// The playback was stopped by a quit request: the end line says so.
void note_playback_interrupted();
// The end line of a playback, printed on stdout; returns the exit code.
int report_playback();

}  // namespace vexmoor
