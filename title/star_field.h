// star_field.h -- the title screen's 3-D star field: stars spawn near the centre at a random angle, radius
// and depth, and fly out of the screen, brightening as they come nearer.
#pragma once

#include <allegro.h>

#include "present/present.h"

namespace vexmoor {

// One point of the star field, flying out of the screen centre.
struct Star {
    fixed x, y;  // position in space relative to the screen centre, 16.16
    fixed z;     // depth, 16.16; not above 1.0 means the star is respawned at the next tick
    int sx, sy;  // screen position of the last projection, -1, -1 while off the screen
};

constexpr int STAR_FIELD_SIZE = 128;
constexpr int STAR_DELAY_TICKS = 32;  // a new star every STAR_DELAY_TICKS + 1 ticks

void reset_star_field();                              // no stars, every star waiting to be respawned
void respawn_star(Star* star);                        // new angle, radius and depth: three rand() calls
void project_star(Star* star);                        // screen position; moves nearer or goes off screen
void move_stars();                                    // one tick of every star in use
void grow_star_field();                               // one tick of the growth counter
void draw_stars(BITMAP* bitmap, DirtyList* list);     // one pixel per star in use, each recorded
int star_colour_entry(fixed z);                       // palette entry 0..7, brighter when nearer

}  // namespace vexmoor
