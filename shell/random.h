// random.h -- the game's one random generator. Every run draws the same sequence, so games, tests and
// benchmarks are reproducible; nothing may call the C library's rand instead.
#pragma once

#include <cstdint>

namespace vexmoor {

constexpr int RAND_LIMIT = 32767;  // rand() returns 0..RAND_LIMIT

// state = state * 214013 + 2531011 (mod 2^32); result = (state >> 16) & 0x7FFF. State 1 at start.
int rand();

// The generator's state, for tests that need to replay or count draws. Never used by the game itself.
std::uint32_t rand_state();
void set_rand_state(std::uint32_t state);

}  // namespace vexmoor
