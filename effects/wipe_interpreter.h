// wipe_interpreter.h -- the small command language of the screen wipes and the four wipe scripts, run
// against any target: the game's target draws on the screen, tests and the fuzzer count what it asks for.
#pragma once

#include <cstddef>

namespace vexmoor {

// Everything a running wipe reaches outside itself.
class WipeTarget {
public:
    virtual ~WipeTarget() = default;
    // The beat of the playing music; negative while none plays.
    virtual int music_beat() = 0;
    // A key is waiting in the keyboard buffer. Must not take it out of the buffer.
    virtual bool key_waiting() = 0;
    // Polls the first joystick; true while its first or second button is down.
    virtual bool joystick_button() = 0;
    // Gives the rest of the system a moment while the wipe waits for its beat.
    virtual void idle() = 0;
    // Fills the rectangle with corners (x1, y1) and (x2, y2), both included, in black.
    virtual void fill_black(int x1, int y1, int x2, int y2) = 0;
    // Pauses for a number of milliseconds, never negative.
    virtual void pause(int milliseconds) = 0;
};

constexpr int WIPE_SCRIPT_COUNT = 4;
extern const char* const wipe_scripts[WIPE_SCRIPT_COUNT];

// Waits until the music reaches beat. Returns false as soon as a key or a joystick button interrupts the
// wait; when the music is already at or past the beat it returns true at once, without testing either.
bool wait_for_beat(int beat, WipeTarget& target);

// Runs one wipe script of `length` characters with registers w = screen_w and h = screen_h. Returns 0 when
// the script ends (or is malformed, see the .cpp), -1 when a key is waiting before a command. Any text is
// safe: nothing outside text[0 .. length) is read and nothing outside the 26 registers is written.
int interpret_wipe(const char* text, std::size_t length, int screen_w, int screen_h, WipeTarget& target);

// The whole wipe: waits for the beat, picks a script with one draw of the game's generator, runs it.
int run_wipe(int beat, int screen_w, int screen_h, WipeTarget& target);

}  // namespace vexmoor
