// game.h -- one game: the per-game state, the world update run once per tick, the game loop, and the
// metaball clusters that fall through the play field.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace vexmoor {

constexpr int SHOT_FLYING = 1;  // projectile_flags bits
constexpr int NUKE_FLYING = 2;

constexpr int SCROLL_STAR_COUNT = 128;
constexpr int ALIEN_COUNT = 50;

struct ScrollStar {
    int layer;        // 0..7, fixed for the game: speed, colour and spread
    int x;            // pixels; never changes during a game
    int y;            // pixels; for a picture its top edge
    BITMAP* picture;  // one of objects 63..68, or nullptr for a single dot
};

struct Alien {
    int x, y;       // centre in pixels
    int dx;         // +1 or -1 pixels per tick
    int hidden;     // -1 while shown; 100 from its destruction until it returns
    int destroyed;  // 0 in play; -1 from its destruction until it returns
};

// The per-game globals. Units: pixels with y down; ship_x in eighths of a pixel; flags 0 or -1.
struct GameState {
    int ship_x;              // 256 .. 8*SCREEN_W-256, the ship's centre; pixel column ship_x >> 3
    int ship_vx;             // even, -26 .. 26 eighths of a pixel per tick
    int ship_frame;          // 70..74 the ship's sprite; 100..163 wrecked, counting down to game over
    int thrust;              // engine power 0..25
    int thrusting;           // the engine was driven in the last control step
    int ship_dead;           // the ship has been hit
    int game_over;           // the game loop must stop
    std::atomic<int> score;  // the world's count; the second timer's points join it at the next tick
    std::atomic<int> second_points;  // points of second_timer_proc not yet counted by a world tick
    int nukes_left;          // 0..3
    int control_delay;       // ticks until the next control step
    int control_divider;     // what control_delay is reloaded with
    int scroll_accumulator;  // thrust units not yet turned into scrolling, 0..7 between ticks
    int projectile_flags;    // SHOT_FLYING | NUKE_FLYING
    int shot_x, shot_y;      // centre of the shot, while SHOT_FLYING
    int nuke_x, nuke_y;      // centre of the nuke, while NUKE_FLYING
    int active_aliens;       // 2..50
    int alien_ramp;          // control steps counted towards the next alien
    int paused;              // play stands still (P, Pause, or the window lost the focus); the frame says so
    ScrollStar scroll_stars[SCROLL_STAR_COUNT];
    Alien aliens[ALIEN_COUNT];
};

extern GameState game;

// ---- Pausing play ----

// Tracks the pause keys (P and Pause) between frames, so that a held key toggles once.
struct PauseKeys {
    bool held = false;
};

// True when play should pause now: a pause key went down, or the window lost the focus.
bool pause_requested(PauseKeys* keys);
// Stops the clock of play: no points per second, a silent engine, game.paused set. Returns the effects
// tick count at this moment, for end_pause.
int begin_pause();
// Restarts play where it stopped: the ticks counted while paused are dropped (no catch-up), the points
// per second and the engine's sound resume.
void end_pause(int effects_ticks_at_pause);
enum class PauseStep { STAY, RESUME, ABANDON };
// One look at the key array, as last polled, while paused: Escape (or the window's close button)
// abandons the game, a pause key resumes play, anything else stays paused.
PauseStep pause_frame(PauseKeys* keys);
// The pause itself: one frame with the pause banner, then waiting until a pause key is pressed again
// (false) or the game is abandoned (true).
bool run_pause(PauseKeys* keys);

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

// The control divider for a screen width: every (divider + 1)-th tick is a control step.
int control_divider_for_width(int screen_width);

// One tick of the game: reads the key array (and joystick 0), moves everything, scores, plays sounds,
// starts particle bursts and finally runs the pending effects steps. Sets game_over when the death
// countdown has run out.
void update_world();
// Runs one particle and one metaball step for every pending effects tick (as a recording has it during
// playback); scroll is 16.16 pixels.
void run_effects_ticks(fixed scroll);
// One tick of play: the second timer's points that landed since the last tick join the score, then
// update_world; a recording keeps (or a playback hands back) everything the tick consumed.
void run_world_tick();
// Mixes everything of the world a recording must reproduce into hash h: GameState (the star pictures by
// their object, the pause flag left out) and the metaball clusters.
std::uint64_t hash_game_state(std::uint64_t h);

// Plays one whole game: opening, play, GAME OVER and name entry, or until Escape.
void play_game();
// Clears the screen and draws data object `object` stretched and centred at 1/divisor of the screen.
void show_opening_picture(int object, int divisor);

// The steps of a game, in the order play_game runs them.
void reset_game();    // stops the title music and sets the starting state; draws the stars and aliens
void run_opening();   // pictures and wipes timed to the game music, until play may start
// Presents frames until the last one lies on video page 0, then shows the screen itself.
void realign_pages();
// The last frame without frame rate, the GAME OVER box drifting over it until a key or joystick button,
// then the name entry for the high-score table.
void show_game_over();
// Microseconds per beat at the start of a piece (its first tempo event; 500000 when it has none).
long midi_beat_microseconds(const MIDI* music);
// Waits until midi_pos reaches beat, but never longer than the music, started at music_started, needs to
// get there at its tempo plus one more beat: a piece that never reaches the beat (or no music at all)
// cannot hold the game.
void wait_for_music_beat(int beat, const MIDI* music, std::chrono::steady_clock::time_point music_started);

// The metaball pool, seen from the world update: -1 when a cluster covered (x, y) and was destroyed.
int metaball_hit(int x, int y);
// Destroys every cluster that can be hit; returns how many.
int metaball_destroy_all();

}  // namespace vexmoor
