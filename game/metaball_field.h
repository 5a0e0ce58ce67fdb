// metaball_field.h -- the field image of one metaball cluster: how strongly its three balls cover each of
// the 64 x 64 pixels, as the transparency the cluster is drawn with.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

namespace vexmoor {

// The balls reach the field's threshold only within this squared distance: beyond it each of the three
// terms 100 / d^2 stays below 1/3, so their sum stays below 1 and the pixel is 0.
constexpr int FIELD_REACH_SQUARED = 300;

// Pixel (i, j) of `field` (8 bits, 64 x 64) becomes 0 where sum < 1, else 255 - trunc(255 / sum), with
// sum = 100/d0^2 + 100/d1^2 + 100/d2^2 in double precision over the three balls at (32 + ball_x[b],
// 32 + ball_y[b]); a ball right on the pixel makes the sum infinite and the pixel 255.
void compute_field_plain(BITMAP* field, const int ball_x[3], const int ball_y[3]);

// The same bytes, faster: the terms come from a table of the same doubles indexed by d^2, and only the
// columns some ball can reach are computed. Offsets outside -16 .. 16 go the plain way.
void compute_field_fast(BITMAP* field, const int ball_x[3], const int ball_y[3]);

// The term 100 / d^2 of a ball at squared distance d2, exactly as the plain formula computes it.
double field_term(int d2);

}  // namespace vexmoor
