// ship.h -- the player's ship in five banking frames and its seven-frame exhaust flame.
#pragma once

#include "canvas.h"
#include "workshop.h"

namespace vexmoor::databuild {

constexpr int SHIP_WIDTH = 44;   // the ship's box
constexpr int SHIP_HEIGHT = 40;
constexpr int FLAME_WIDTH = 16;  // the exhaust flame's box
constexpr int FLAME_HEIGHT = 24;

void build_ship(Workshop& shop);
void build_flame(Workshop& shop);

// The ship rolled by roll radians (negative: banking left); x in 0..SHIP_WIDTH, y in 0..SHIP_HEIGHT.
Rgba ship_pixel(float roll, float x, float y);
// The exhaust flame with a length of 0..1 of its box and a flicker seed; x, y in the flame's box.
Rgba flame_pixel(float length, int seed, float x, float y);

}  // namespace vexmoor::databuild
