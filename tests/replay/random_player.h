// random_player.h -- a deterministic "player" for games driven tick by tick: a small generator of its
// own (so that the game's generator is left to the world) that holds the keys the world reads.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "shell/shell.h"

namespace vexmoor::test {

struct RandomPlayer {
    std::uint32_t state = 12345;
    int next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>(state >> 16);
    }
    // Steering, engine and shots at random, a nuke now and then.
    // The keys are those bound to the controls.
    void press_keys()
    {
        const int r = next();
        key[settings.keys[BIND_LEFT]] = (r & 3) == 1;
        key[settings.keys[BIND_RIGHT]] = (r & 3) == 2;
        key[settings.keys[BIND_ACCELERATE]] = (r & 4) != 0;
        key[settings.keys[BIND_FIRE]] = (r & 8) != 0;
        key[settings.keys[BIND_NUKE]] = (r & 0x3F0) == 0x3F0;
    }
};

}  // namespace vexmoor::test
