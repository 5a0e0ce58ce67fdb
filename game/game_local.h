// game_local.h -- the game's own pieces: the world update's steps and sounds, pausing, the keys typed
// during play, and the opening and GAME OVER steps of play_game; only game/ and its tests include this.
#pragma once

#include <allegro.h>

#include <chrono>

#include "game/game.h"

namespace vexmoor {

// ---- Pausing play ----

// Tracks the pause keys (P and Pause) between frames, so that a held key toggles once.
struct PauseKeys {
    bool held = false;
};

// True when play should pause now: a pause key went down, or the window lost the focus.
bool pause_requested(PauseKeys* keys);
// Stops play: no world ticks (so the world's clock stands still too), no frame rate counted, a silent
// engine, game.paused set.
void begin_pause();
// Restarts play where it stopped: the ticks counted while paused are dropped (no catch-up), the frame
// rate and the engine's sound resume.
void end_pause();
enum class PauseStep { STAY, RESUME, ABANDON };
// One look at the key array, as last polled, while paused: Escape (or the window's close button)
// abandons the game, a pause key resumes play, anything else stays paused.
PauseStep pause_frame(PauseKeys* keys);
// The pause itself: one frame with the pause banner, then waiting until a pause key is pressed again
// (false) or the game is abandoned (true).
bool run_pause(PauseKeys* keys);

// ---- Drawing the whole screen again ----

// After a hotkey's action set the mode anew or covered the screen (run_hotkeys returned true), each screen
// of a game brings back all of its picture: play its next frame, the pause its frame with the banner, the
// GAME OVER box the picture under it.
void redraw_play();
void redraw_pause();
void redraw_game_over_box();

// ---- Keys typed during play ----

// What the key buffer held since the last look. The world reads held keys from the key array; these two
// are acted on once per press, and a press too short for the array is still in the buffer.
struct TypedKeys {
    bool escape = false;  // abandon the game
    bool pause = false;   // P or Pause
};
// Empties the key buffer into typed (other keys are dropped: play reads them from the key array).
void read_typed_keys(TypedKeys* typed);

// Where the world update's sounds go: the library's mixer in the game; tests put a recorder here.
// The arguments are the library's: volume and pan 0..255, frequency 1000 = the sample's own pitch.
struct GameSound {
    int (*play)(const SAMPLE* sample, int volume, int pan, int frequency, int loop);
    void (*adjust)(const SAMPLE* sample, int volume, int pan, int frequency, int loop);
    void (*stop)(const SAMPLE* sample);
};

extern GameSound game_sound;

// ---- The engine's sound ----

constexpr int FULL_THRUST = 25;         // the engine's power runs 0..FULL_THRUST
constexpr int FULL_VOLUME_ENGINE = 64;  // the engine's volume at full thrust

// The pan of a sound that starts at a pixel column: (column * 256) / play_field_w(), so 0 at the left edge
// and nearly 255 at the right.
int sound_pan(int column);
// The engine's pan: the ship's column across the screen, 0..255.
int engine_pan();
// The engine's volume at a thrust: in proportion, FULL_VOLUME_ENGINE from full thrust on.
int engine_volume(int thrust);
// Sets the playing engine loop to volume and frequency, panned with the ship.
void adjust_engine_sound(int volume, int frequency);

// The control divider for a screen width: every (divider + 1)-th tick is a control step.
int control_divider_for_width(int screen_width);

// An alien placed anew above the screen: its column at random at least 16 pixels from either edge, its
// row 60 to 123 pixels above the top, its drift left or right; three draws from the generator.
void place_alien_above(Alien& alien);

// The world's own clock, one tick on: the second's point and the effects steps the tick brings. Each tick
// stands for world_tick_ms(play_field_w()) milliseconds; the point comes with every 1000 of them, an
// effects step with every 40 (EFFECTS_TICKS_PER_SECOND), counted in GameState's clock fields.
struct WorldClockStep {
    int points;
    int steps;
};
WorldClockStep advance_world_clock();

// One tick of the game with the tick's controls (CONTROL_* bits): the world's clock moves on and its point
// joins the score, everything moves, scores, plays sounds, starts particle bursts and finally the clock's
// effects steps run (a playback of format 1 or 2 hands the world its recorded points and steps instead).
// Sets game_over when the death countdown has run out.
void update_world(int control_bits);
// Runs steps particle and metaball steps; scroll is 16.16 pixels. In the playback of a format 1 or 2
// recording a quit request (close_requested) stops the steps where they are.
void run_effects_steps(int steps, fixed scroll);
// One effects step of the metaball pool; scroll is the world's, 16.16 pixels.
void update_metaballs(fixed scroll);
// Frees every cluster: each game starts with none.
void reset_metaballs();

// Clears the screen and draws data object `object` stretched and centred at 1/divisor of the screen.
void show_opening_picture(int object, int divisor);

// The steps of a game, in the order play_game runs them.
// The game starts: a daily game's generator takes its date's state (daily_day; NOT_DAILY for an ordinary
// game), the recorder starts (a playback restores the recorded start and its daily game's date), which
// game.daily_day then holds, reset_game, and the recorder marks where the opening begins.
void begin_game(int daily_day);
void reset_game();    // stops the title music and sets the starting state; draws the stars and aliens
void run_opening();   // pictures and wipes timed to the game music, until play may start
// Play starts, after the opening however it ended (it draws from the generator as long as it runs): the
// recorder keeps the opening's draws (a playback makes the recorded ones), then a daily game's generator
// takes its date's state again.
void begin_play();
// Once play has ended and its timers are stopped: a format 2 playback's points after its last tick join
// the score, then the recorder gets the final score and the world's state hash.
// abandoned: play was left by Escape (or a playback ran out of ticks) rather than by the death countdown.
void finish_play(bool abandoned);
// Presents frames until the last one lies on video page 0, then shows the screen itself.
void realign_pages();
// Which presses may end the GAME OVER box, so that the box and its score are always seen: none in the box's
// first BOX_DEAF_MS (a tap meant for the fight lands there), and none of a key or joystick button that was
// down when the box appeared or went down in that time, until it has come up once (the X server's repeats
// of a held key come as presses). Times are milliseconds of a steady clock (box_clock_ms): the box is no
// part of the world, which keeps its own clock.
constexpr int BOX_DEAF_MS = 500;
struct BoxKeys {
    bool held[KEY_MAX] = {};      // down when the box appeared or in its first ticks, and not released since
    bool button_held = false;     // the same for joystick buttons 1 and 2 together
    long long started = 0;        // box_clock_ms when the box appeared
};
// Milliseconds of the steady clock, for BoxKeys.
long long box_clock_ms();
// The box appears now (box_clock_ms) with these keys (the library's key array) and buttons down.
void begin_box_keys(BoxKeys* box, const volatile char* keys_down, bool button_down, long long now);
// A look at the key array and the buttons at time now: a key or the buttons that came up count again from
// now on; one that is down in the first half second joins the held ones.
void release_box_keys(BoxKeys* box, const volatile char* keys_down, bool button_down, long long now);
// True when a press of scancode at time now ends the box.
bool box_press_counts(const BoxKeys& box, int scancode, long long now);
// True when the buttons, down at time now, end the box.
bool box_button_counts(const BoxKeys& box, bool button_down, long long now);
// Empties the key buffer; true when one of its presses ends the box (the others are dropped).
bool box_key_typed(const BoxKeys& box, long long now);

// The last frame without frame rate, the GAME OVER box drifting over it until a key or joystick button,
// then the name entry for the high-score table.
void show_game_over();
// The music's beat where the opening hands over to play when nobody skips it.
constexpr int PLAY_START_BEAT = 17;
// Microseconds per beat at the start of a piece (its first tempo event; 500000 when it has none).
long midi_beat_microseconds(const MIDI* music);
// Waits until midi_pos reaches beat, but never longer than the music, started at music_started, needs to
// get there at its tempo plus one more beat: a piece that never reaches the beat (or no music at all)
// cannot hold the game.
void wait_for_music_beat(int beat, const MIDI* music, std::chrono::steady_clock::time_point music_started);

}  // namespace vexmoor
