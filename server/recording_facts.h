// recording_facts.h -- what the score server reads from a recording before it is played again: the
// header's screen size, switches and ending (docs/replay-format.md), and the hash that tells one file
// from another. The verdict on the whole file always comes from the verifier.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexmoor::scores {

struct RecordingFacts {
    int width = 0, height = 0;  // the screen size it was recorded at, in pixels
    bool cheat = false;         // played with -cheat
    bool turbo = false;         // played with -turbo
    bool abandoned = false;     // left by Escape or the close button rather than GAME OVER
    std::uint32_t ticks = 0;    // world ticks the header claims
    std::int32_t score = 0;     // the final score the header claims
};

// Reads the header of a recording. Empty when it reads, otherwise the reason it does not, as the end of
// "the recording ...": "is not a recording of this game", "is cut short", "was written by a newer
// version of the game (replay format V)".
std::string read_recording_facts(std::string_view bytes, RecordingFacts* facts);

// The SHA-256 of the bytes, 64 lowercase hex digits: the same file always gives the same hash.
std::string file_hash(std::string_view bytes);

}  // namespace vexmoor::scores
