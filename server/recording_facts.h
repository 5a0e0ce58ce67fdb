// recording_facts.h -- what the score server takes from a recording before it is played again: the facts
// the game's own reader finds in the whole file (replay/replay.h: size, switches, ending, ticks, score,
// end hash), the play time it claims, and the hash that tells one file from another. The verdict on the
// game always comes from the verifier.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "replay/replay.h"

namespace vexmoor::scores {

using vexmoor::RecordingFacts;

// The only replay format the hall of fame ranks: the one that holds nothing but the player's controls.
constexpr int RANKED_FORMAT = 3;

// Reads and checks the whole file with the game's reader. Empty when it reads, otherwise the reason it
// does not, in the game's words, as the end of "the file ...": "is not a replay of this game", "is cut
// short", "is damaged (...)", "was written by a newer version of the game (...)".
std::string read_facts(std::string_view bytes, RecordingFacts* facts);

// The play time of ticks world ticks at a screen width, in milliseconds: the world ticks every 6400 /
// width whole milliseconds, never less than 1 (the game's world_tick_ms).
std::int64_t play_time_ms(std::int64_t ticks, int width);

// The SHA-256 of the bytes, 64 lowercase hex digits: the same file always gives the same hash.
std::string file_hash(std::string_view bytes);

}  // namespace vexmoor::scores
