// random_player.h -- a deterministic "player" for games driven tick by tick: a small generator of its
// own (so that the game's generator is left to the world) that holds the keys the world reads.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace vexmoor::test {

struct RandomPlayer {
    std::uint32_t state = 12345;
    int next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>(state >> 16);
    }
    // Steering, engine and shots at random, a nuke now and then.
    void press_keys()
    {
        const int r = next();
        key[KEY_LEFT] = (r & 3) == 1;
        key[KEY_RIGHT] = (r & 3) == 2;
        key[KEY_UP] = (r & 4) != 0;
        key[KEY_SPACE] = (r & 8) != 0;
        key[KEY_Z] = (r & 0x3F0) == 0x3F0;
    }
};

}  // namespace vexmoor::test
