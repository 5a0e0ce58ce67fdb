// world_update.h -- one tick of the world: its controls' steps, the aliens placed anew, the effects steps,
// and where its sounds go.
#pragma once

#include <allegro.h>

#include "game/game.h"

namespace vexmoor {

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

// An alien placed anew above the screen: its column at random at least 16 pixels from either edge, its
// row 60 to 123 pixels above the top, its drift left or right; three draws from the generator.
void place_alien_above(Alien& alien);

// One tick of the game with the tick's controls (CONTROL_* bits): the world's clock moves on and its point
// joins the score, everything moves, scores, plays sounds, starts particle bursts and finally the clock's
// effects steps run (a playback of format 1 or 2 hands the world its recorded points and steps instead).
// Sets game_over when the death countdown has run out.
void update_world(int control_bits);
// Runs steps particle and metaball steps; scroll is 16.16 pixels. In the playback of a format 1 or 2
// recording a quit request (close_requested) stops the steps where they are.
void run_effects_steps(int steps, fixed scroll);

}  // namespace vexmoor
