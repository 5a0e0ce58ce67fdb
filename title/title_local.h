// title_local.h -- the title screen's own pieces (star field, scroller, palette, visit steps) and the
// credits scanner's and show's internals; only title/ and its tests include this.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include "present/present.h"
#include "title/title.h"

namespace vexmoor {

// ---- Credits scanner ----

constexpr int PATH_BUFFER_SIZE = 256;  // every file name and pattern the scanner composes fits in this
constexpr int LINE_BUFFER_SIZE = 256;  // one line of a read file, terminated
constexpr int LINE_READ_LIMIT = 255;   // at most LINE_READ_LIMIT - 1 characters of a line are kept

// Reads one line without its end ("\n", "\r\n" or "\r") into buffer, keeping at most LINE_READ_LIMIT - 1
// characters; the rest of a longer line is read and dropped, so the next call starts on the next line.
// When closes_comment is given it is set to whether the whole line, dropped part included, holds "*/".
// Returns false at the end of the file, when no character was left.
bool read_line(PACKFILE* file, char* buffer, bool* closes_comment);

// Reads the contributors file: every name line puts a new Credit at the front of credit_list, the lines
// after it make its description. Returns false when the file cannot be opened.
bool read_thanks_file(const char* path);
// Turns the text of one line of the contributors file into credits; current is the credit whose
// description is being read (nullptr for none) and is updated. The line is changed in place.
void read_thanks_line(char* line, Credit** current);

// Walks the tree under root (a directory) and adds every source file whose leading comment names a
// credit to that credit's files. Symbolic links are followed only while they stay inside the tree, a
// directory already being walked is not entered again, and a path that would not fit a
// PATH_BUFFER_SIZE buffer is skipped.
void walk_source_tree(const char* root);
// for_each_file callback: enters directories, searches source files. prefix_length is the length of the
// root's part of path (through its final separator).
void scan_source_entry(const char* path, int attrib, int prefix_length);
// Searches one source file up to its first line with "*/" for every credit's name; relative is the path
// recorded for it.
void search_source_file(const char* path, const char* relative);

// The whole scan on a given tree and contributors file: read, walk (only when the file was read), sort.
void scan_credits_in(const char* root, const char* thanks_path);

void sort_credits();                     // more files first, then by name ignoring case
void sort_credit_files(CreditFile** files);  // by path ignoring case, ascending

int count_credit_files(const Credit* credit);

}  // namespace vexmoor

namespace vexmoor {

// ---- Credits show ----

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

namespace vexmoor {

// ---- Star field ----

// One point of the star field, flying out of the screen centre.
struct Star {
    fixed x, y;  // position in space relative to the screen centre, 16.16
    fixed z;     // depth, 16.16; not above 1.0 means the star is respawned at the next tick
    int sx, sy;  // screen position of the last projection, -1, -1 while off the screen
};

constexpr int STAR_FIELD_SIZE = 128;
constexpr int STAR_DELAY_TICKS = 32;  // a new star every STAR_DELAY_TICKS + 1 ticks

extern Star star_field[STAR_FIELD_SIZE];
extern int star_count;  // the first star_count stars are in use
extern int star_delay;  // ticks since the last star was added, 0..STAR_DELAY_TICKS

void reset_star_field();                              // no stars, every star waiting to be respawned
void respawn_star(Star* star);                        // new angle, radius and depth: three rand() calls
void project_star(Star* star);                        // screen position; moves nearer or goes off screen
void move_stars();                                    // one tick of every star in use
void grow_star_field();                               // one tick of the growth counter
void draw_stars(BITMAP* bitmap, DirtyList* list);     // one pixel per star in use, each recorded
int star_colour_entry(fixed z);                       // palette entry 0..7, brighter when nearer

// ---- Scroller ----

// The welcome text scrolling along the bottom edge, one character entering at a time.
struct Scroller {
    char glyph[2];       // the character entering at the right edge
    int glyph_width;     // its width in the title font
    int glyph_shown;     // pixels of it already in view
    int glyph_index;     // its index in scroller_text
    int scroll_pending;  // pixels the strip still has to move
};

constexpr int SCROLLER_HEIGHT = 24;

extern Scroller scroller;

void reset_scroller();  // a zero-width space before the first character
// Moves strip left by scroll_pending pixels and draws the characters entering at the right edge.
void scroll_strip(BITMAP* strip);
// The whole scroller step of a frame: scroll the strip, copy it to the bottom of target, record it.
void draw_scroller(BITMAP* target, BITMAP* strip, DirtyList* list);

// ---- Title palette ----

constexpr int TITLE_PALETTE_VARIANTS = 4;

extern PALETTE title_palette;     // the tinted copy of object 79 set at the start of a visit
extern int title_palette_variant; // the tint of the next visit, 0..3

// Copies source into out, tinting entries 8..127 by variant (0: red to blue, 1: red to green,
// 2: unchanged, 3: red copied to green).
void build_title_palette(const RGB* source, int variant, RGB* out);
// Builds title_palette from object 79 with the current variant and moves on to the next variant.
void next_title_palette();

// ---- One visit ----

extern BITMAP* title_buffer;    // the frame being composed, screen-sized; lives for one visit
extern BITMAP* scroller_strip;  // SCREEN_W x SCROLLER_HEIGHT; lives for one visit

void start_title_visit();      // dirty tracking on, music and sound, stars reset, palette set
void zoom_logo();              // the logo grows in on a 5 ms timer, then stands
// Creates title_buffer and scroller_strip with make (the library's create_bitmap in the game) and clears
// those it got; false when either is missing (what was made stays for stop_title_animation to free).
using BitmapMaker = BITMAP* (*)(int width, int height);
bool create_title_bitmaps(BitmapMaker make);
// Bitmaps, empty lists and key buffer, the tick hook, the credits show; false when the bitmaps could not
// be made, and the visit then waits for the player without animation.
bool start_title_animation();
void title_tick();             // stars, growth, scroller pace, credits show
void draw_title_frame();       // every layer into title_buffer, recording what moved
void present_title_frame();    // the recorded rectangles of this frame and the last to the screen
bool title_leave_requested();  // a key pending or joystick button 0 or 1 down
void stop_title_animation();   // the tick hook removed, the bitmaps freed, dirty tracking off
// Reads the pending keys up to the first ESC: false when there was one (quit), else true (play).
bool read_leaving_keys();

}  // namespace vexmoor
