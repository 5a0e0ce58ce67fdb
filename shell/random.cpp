// random.cpp -- the linear congruential generator every subsystem draws from.
#include "shell/shell.h"

namespace vexmoor {

namespace {
std::uint32_t generator_state = 1;
std::uint64_t draws = 0;
}

int rand()
{
    ++draws;
    // Unsigned arithmetic wraps without overflow; from state 1 this gives 2745024, whose bits 16
    // to 30 make the first draw 41.
    generator_state = generator_state * 214013u + 2531011u;
    return static_cast<int>((generator_state >> 16) & 0x7FFFu);
}

int random_below(int bound)
{
    const int r = rand();
    // A bound above 32768 leaves the draw unchanged, so results still stop at 32767.
    return bound > 0 ? r % bound : 0;
}

std::uint32_t rand_state() { return generator_state; }
void set_rand_state(std::uint32_t state) { generator_state = state; }
std::uint64_t rand_draws() { return draws; }

}  // namespace vexmoor
