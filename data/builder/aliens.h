// aliens.h -- the three alien animations: a pulsing jelly, a spinning saucer and a winged stinger, each
// fifteen frames of one smooth loop.
#pragma once

#include "canvas.h"
#include "workshop.h"

namespace vexmoor::databuild {

constexpr int ALIEN_SIZE = 40;   // aliens are drawn in a 40 x 40 box

void build_aliens(Workshop& shop);

// Alien of kind 0..2 at phase 0..1 of its animation loop; x, y in 0..ALIEN_SIZE.
Rgba alien_pixel(int kind, float phase, float x, float y);

}  // namespace vexmoor::databuild
