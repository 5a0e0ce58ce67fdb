// forgery.h -- recordings no honest game wrote, made to match: the game is played through its own playback
// path with inputs of the forger's choosing (controls, and for formats 1 and 2 the points and effects steps
// of every tick, the state after the opening), and the checkpoints, end hash, score and checksum are those
// the world reached, as the quick check recomputes them. The forging tool and the tests build on it.
// Built on the Allegro 4 game library.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "replay/replay_format.h"

namespace vexmoor::forge {

// What a forged recording hands the world.
struct ForgedGame {
    int version = REPLAY_VERSION;
    int width = 640, height = 480;
    int switches = 0;
    std::uint32_t rand_at_start = 1;
    std::uint32_t opening_draws = 0;                    // format 3, and formats 1, 2 unless the state is given
    std::optional<std::uint32_t> rand_after_opening;   // formats 1, 2: a state of the forger's choosing
    int checkpoint_interval = CHECKPOINT_INTERVAL;
    int end_points = 0;                                 // format 2
    std::vector<TickRecord> ticks;                      // controls; formats 1, 2 also steps and points
};

// The tick records of an honest game: a random player's controls from seed (steering, engine and shots, a
// nuke now and then; accelerate held throughout with turbo), and the points and effects steps the world's
// clock gives at width, for formats 1 and 2.
std::vector<TickRecord> random_ticks(std::uint32_t seed, std::uint32_t count, int width, bool turbo);

// Plays forged through the game's own playback path and returns the recording that matches it: its ticks
// until GAME OVER (or all of them, left by Escape), the checkpoint every checkpoint_interval ticks, the
// end hash and the score of the world reached. *wrecked_at, when given, gets the tick after which the ship
// was wrecked (0 when it never was). Needs the data file, the play field at forged's size and the effects'
// pools made for it, as the quick check has them.
Recording play_to_match(const ForgedGame& forged, std::uint32_t* wrecked_at = nullptr);

// The recording's file, with the reserved bytes at offset 30 set to reserved and the checksum made right.
std::vector<std::uint8_t> file_of(const Recording& recording, std::uint16_t reserved = 0);

}  // namespace vexmoor::forge
