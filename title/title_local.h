// title_local.h -- the title screen's own pieces (star field, scroller, palette, visit steps) and the
// credits scanner's and show's internals; only title/ and its tests include this.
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
void sort_credit_files(Credit* credit);  // by path ignoring case, ascending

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
