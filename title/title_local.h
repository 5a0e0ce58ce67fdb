// title_local.h -- the title screen's own pieces (star field, scroller, palette, the steps of a visit) and
// its state in one record; only title/ and its tests include this.
#pragma once

#include <allegro.h>

#include "present/present.h"
#include "title/credits_show.h"
#include "title/title.h"

namespace vexmoor {

// After a hotkey's action set the mode anew or covered the screen, the title draws all of its picture
// again: palette, logo, high scores, stars, scroller and credits.
void redraw_title();

// ---- Star field ----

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

// ---- Scroller ----

extern const char* scroller_text;  // the welcome text, set by init_scroller_text
extern int scroller_length;        // its length in characters

// The welcome text scrolling along the bottom edge, one character entering at a time.
struct Scroller {
    char glyph[2];       // the character entering at the right edge
    int glyph_width;     // its width in the title font
    int glyph_shown;     // pixels of it already in view
    int glyph_index;     // its index in scroller_text
    int scroll_pending;  // pixels the strip still has to move
};

constexpr int SCROLLER_HEIGHT = 24;

void reset_scroller();  // a zero-width space before the first character
// Moves strip left by scroll_pending pixels and draws the characters entering at the right edge.
void scroll_strip(BITMAP* strip);
// The whole scroller step of a frame: scroll the strip, copy it to the bottom of target, record it.
void draw_scroller(BITMAP* target, BITMAP* strip, DirtyList* list);

// ---- Title palette ----

constexpr int TITLE_PALETTE_VARIANTS = 4;

// Copies source into out, tinting entries 8..127 by variant (0: red to blue, 1: red to green,
// 2: unchanged, 3: red copied to green).
void build_title_palette(const RGB* source, int variant, RGB* out);
// Builds title.palette from object 79 with the current variant and moves on to the next variant.
void next_title_palette();

// ---- The title screen's state ----

struct TitleState {
    Star star_field[STAR_FIELD_SIZE];
    int star_count;          // the first star_count stars are in use
    int star_delay;          // ticks since the last star was added, 0..STAR_DELAY_TICKS
    Scroller scroller;
    PALETTE palette;         // the tinted copy of object 79 set at the start of a visit
    int palette_variant;     // the tint of the next visit, 0..TITLE_PALETTE_VARIANTS - 1
    BITMAP* buffer;          // the frame being composed, screen-sized; lives for one visit
    BITMAP* scroller_strip;  // SCREEN_W x SCROLLER_HEIGHT; lives for one visit
    BITMAP* indexed_logo;    // object 76 as stored, kept from start-up; null when the file's logo is not 8-bit
};

extern TitleState title;

// ---- One visit ----

void start_title_visit();      // dirty tracking on, music and sound, stars reset, palette set
void zoom_logo();              // the logo grows in on a 5 ms timer (cut short by a quit request), then stands
// Creates title.buffer and title.scroller_strip with make (the library's create_bitmap in the game) and
// clears those it got; false when either is missing (what was made stays for stop_title_animation to free).
using BitmapMaker = BITMAP* (*)(int width, int height);
bool create_title_bitmaps(BitmapMaker make);
// Bitmaps, empty lists and key buffer, the tick hook, the credits show; false when the bitmaps could not
// be made, and the visit then waits for the player without animation.
bool start_title_animation();
void title_tick();             // stars, growth, scroller pace, credits show
void draw_title_frame();       // every layer into title.buffer, recording what moved
void present_title_frame();    // the recorded rectangles of this frame and the last to the screen
bool title_leave_requested();  // a key pending or joystick button 0 or 1 down
void stop_title_animation();   // the tick hook removed, the bitmaps freed, dirty tracking off
// Reads the pending keys up to the first ESC: QUIT when there was one; else PLAY_DAILY when D was among
// them or -daily was given, PLAY otherwise.
TitleChoice read_leaving_keys();
// The hints along the bottom, above the scroller: "F2 settings" and "D daily game" side by side, centred
// on the screen, each recorded.
void draw_title_hints(BITMAP* target);

}  // namespace vexmoor
