// characters.h -- the shaders of the game's characters (aliens, ship, flame), in their own model
// coordinates, so the sprites and the larger opening pictures draw the same craft.
#pragma once

#include "canvas.h"

namespace vexmoor::databuild {

constexpr int ALIEN_SIZE = 40;   // aliens are drawn in a 40 x 40 box
constexpr int SHIP_WIDTH = 44;   // the ship's box
constexpr int SHIP_HEIGHT = 40;
constexpr int FLAME_WIDTH = 16;  // the exhaust flame's box
constexpr int FLAME_HEIGHT = 24;

// Alien of kind 0..2 at phase 0..1 of its animation loop; x, y in 0..ALIEN_SIZE.
Rgba alien_pixel(int kind, float phase, float x, float y);

// The ship rolled by roll radians (negative: banking left); x in 0..SHIP_WIDTH, y in 0..SHIP_HEIGHT.
Rgba ship_pixel(float roll, float x, float y);

// The exhaust flame with a length of 0..1 of its box and a flicker seed; x, y in the flame's box.
Rgba flame_pixel(float length, int seed, float x, float y);

}  // namespace vexmoor::databuild
