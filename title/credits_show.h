// credits_show.h -- the credits show's state and pieces: the names presented one after the other on the
// title screen, each with its description and its files in flight; only title/ and its tests include this.
#pragma once

#include <allegro.h>

#include "present/present.h"
#include "title/title.h"

namespace vexmoor {

// The show's state, reset at every title visit. Ticks are the title screen's.
struct CreditsShow {
    const Credit* current_credit;  // the credit being shown, nullptr before the first tick or with no credits
    int credit_ticks_left;         // ticks until the next credit is taken
    int credit_age;                // ticks since the current credit was taken
    int name_span;                 // width of the name in the title font, plus 24 pixels
    int file_spacing;              // ticks between the start of two consecutive file names' flights (8..200)
    int file_step;                 // only every file_step-th file name is drawn
    int description_shift;         // added to credit_ticks_left for the ticker's position; 0 or negative
};

extern CreditsShow credits_show;

constexpr int FILE_FLIGHT_TICKS = 1024;  // a file name is in flight while 0 < t < 1024

struct FlightPoint {
    fixed x, y;
};

FONT* title_font();              // object 77: names and scroller
const RGB* title_palette_data(); // object 79: every colour the title computes

void credits_show_start();  // back to no current credit; the next tick takes the first credit
void credits_show_tick();   // one title tick: count down the current credit or take the next one
// The current credit's file names in flight, onto bitmap; each drawn name's rectangle goes to list.
void credits_show_draw_files(BITMAP* bitmap, DirtyList* list);
// The description ticker and the name, onto bitmap; the name's rectangle (which holds the ticker's row)
// goes to list.
void credits_show_draw_caption(BITMAP* bitmap, DirtyList* list);

// The seed of the k-th file of a credit (32-bit, wrapping).
int file_seed(int name_span, int k);
// The divisor that sets how fast a file's orbit radius swells and shrinks: 15..56, also for a negative seed.
int radius_divisor(int seed);
// The point a file name circles at flight time t (1023 down to 1), in 16.16 screen coordinates.
FlightPoint file_orbit_point(int seed, int t);
// Where a file name stands at flight time t: rising from a bottom corner, circling, flying to (32, 16).
FlightPoint file_flight_position(int seed, int t);
// The x of the name at the current age and ticks left: sliding in from the left, out to the right.
int credit_name_x();

}  // namespace vexmoor
