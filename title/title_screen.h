// title_screen.h -- one visit of the title screen: music and a tinted palette, the logo zooming in, then
// stars, scroller, credits, logo and high scores until a key or joystick button, then play or quit.
#pragma once

#include <allegro.h>

#include "title/scroller.h"
#include "title/star_field.h"
#include "title/title.h"

namespace vexmoor {

// After a hotkey's action set the mode anew or covered the screen, the title draws all of its picture
// again: palette, logo, high scores, stars, scroller and credits.
void redraw_title();
// The title screen's state, in one record.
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
