// opening.h -- the opening: pictures and wipes timed to the game music, until play may start.
#pragma once

#include <allegro.h>
#include <chrono>

namespace vexmoor {

// The opening of a game, after reset_game and before begin_play (game_loop.h): pictures and wipes timed to
// the game music, until play may start.
void run_opening();
// Clears the screen and draws data object `object` stretched and centred at 1/divisor of the screen.
void show_opening_picture(int object, int divisor);

// The music's beat where the opening hands over to play when nobody skips it.
constexpr int PLAY_START_BEAT = 17;
// Microseconds per beat at the start of a piece (its first tempo event; 500000 when it has none).
long midi_beat_microseconds(const MIDI* music);
// Waits until midi_pos reaches beat, but never longer than the music, started at music_started, needs to
// get there at its tempo plus one more beat: a piece that never reaches the beat (or no music at all)
// cannot hold the game.
void wait_for_music_beat(int beat, const MIDI* music, std::chrono::steady_clock::time_point music_started);

}  // namespace vexmoor
