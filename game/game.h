// game.h -- one game, as the rest of the program sees it: the per-game record its frames are composed
// from, the game itself, and the metaball clusters that fall through the play field.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "shell/shell.h"

namespace vexmoor {

constexpr int SHOT_FLYING = 1;  // projectile_flags bits
constexpr int NUKE_FLYING = 2;

// The ship's centre stands this many pixels above the bottom edge of the screen.
constexpr int SHIP_Y_ABOVE_BOTTOM = 42;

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
    int ship_x;              // 256 .. 8*play_field_w()-256, the ship's centre; pixel column ship_x >> 3
    int ship_vx;             // even, -26 .. 26 eighths of a pixel per tick
    int ship_frame;          // 70..74 the ship's sprite; 100..163 wrecked, counting down to game over
    int thrust;              // engine power 0..25
    int thrusting;           // the engine was driven in the last control step
    int ship_dead;           // the ship has been hit
    int game_over;           // the game loop must stop
    int score;               // points, may be negative; the world clock's point of every second joins it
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
    int clock_point_ms;      // the world's clock: milliseconds of play towards the next point, 0..999
    int clock_step_ms;       // ... towards the next effects step, 0..39 (both follow from the ticks run)
    int daily_day = NOT_DAILY;  // the daily game's date (days since 1970-01-01, shell/shell.h), or NOT_DAILY
    ScrollStar scroll_stars[SCROLL_STAR_COUNT];
    Alien aliens[ALIEN_COUNT];
};

extern GameState game;

// Plays one whole game: opening, play, GAME OVER and name entry, or until Escape.
void play_game();
// Plays the daily game of the day it is in UTC as it starts (a game that goes on past midnight stays the
// daily game of the day it started): an ordinary game, except that its generator is set to the date's
// state (daily_rand_state) when the game starts and again when play starts, after the opening however it
// ended, so that everyone who plays that day's controls gets the same game. The banner names its date.
void play_daily_game();

// Composes one frame of the game from its record on the bitmap the presenter begins (stars, ship, aliens,
// shot and nuke, clusters, fire, the banners, the status line and, during a playback, the playback line),
// then the note on the screen, and has the presenter show it by animation_method. With the paging
// strategies each call draws on the next page of the cycle and makes it current. While play is paused the
// animations' clock stands still, so that the paused frame drawn again is the same picture.
void present_frame();

// ---- For recordings of games ----

// The controls the player holds now, as CONTROL_* bits: the bound keys, joystick 0, and -turbo's
// accelerate.
int read_player_controls();
// One tick of play: the player's controls (or during playback the recorded ones) go to the world's
// update; the recorder keeps them, and at every checkpoint it takes the world's state hash.
void run_world_tick();
// Plays a recorded game back as fast as its ticks go: no sound, no opening, no waiting on the timers; a
// frame is shown every frame_ticks ticks and at the end, or none at all when frame_ticks is 0 (then no
// graphics mode is needed, only the play field's size: play_without_screen). The recording hands every tick what it consumed.
// A quit request (close_requested) stops it between two ticks, as Escape would have left the game.
void play_game_unpaced(int frame_ticks);
// The hash of everything of the world a recording must reproduce: the generator, GameState (the star
// pictures by their object, the pause flag left out), the metaball clusters, the particles and their heat
// map.
std::uint64_t world_state_hash();

// ---- A recorded game run a video frame at a time ----

// Starts the recording's game as play_game_unpaced does (no opening), but with the game's own sounds and
// its music playing from the beat where play begins after the opening, and the once-a-second frame count
// of the status line on the library's timer.
void start_recorded_game();
// Runs world ticks until `ticks` have run since the start (or the game is over, or the recording has no
// more ticks, or a quit request came). False once play is over.
bool run_recorded_ticks(long ticks);
// Play's end as the game has it: the engine falls silent, the points still pending join the score and the
// recorder compares the end. True when the game ended by itself (the GAME OVER box follows), false when
// the recording ran out first (as Escape leaves a game: no box).
bool end_recorded_game();
// The GAME OVER box over the last frame, as the game shows it: open composes the last frame (on screen and
// back_buffer) and writes the box with the final score, false without memory for it; each draw is one step
// of the spinning box onto screen, its place moved on by the library's timer as in the game; close ends it.
bool open_game_over_box();
void draw_game_over_box();
void close_game_over_box();

// ---- The metaball clusters ----

// Start-up and shutdown: the one pool of eight cluster slots. False (and nothing created) when there is no
// memory for its images.
bool create_metaball_pool();
void destroy_metaball_pool();
// Draws every moving cluster onto a 15- or 16-bit frame, handing each 64 x 64 area to record; nothing
// before the pool is created.
void draw_metaballs(BITMAP* target, DirtyRecorder record);

// The metaball pool, seen from the world update: -1 when a cluster covered (x, y) and was destroyed.
int metaball_hit(int x, int y);
// Destroys every cluster that can be hit; returns how many.
int metaball_destroy_all();

}  // namespace vexmoor
