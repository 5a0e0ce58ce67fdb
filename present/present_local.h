// present_local.h -- the presenter's own pieces: the overlay drawing, the status line and the order of
// rectangles; only present/ and its tests include this.
#pragma once

#include <allegro.h>

#include "present/present.h"

namespace vexmoor {

int compare_dirty_y(const void* a, const void* b);  // ascending y, for qsort

// True while the frame being composed goes whole without recording what it draws: the dirty-rectangle
// strategy's whole mode (see flush_dirty_rects), between its probe frames. Set by start_dirty_frame;
// mark_dirty and the presenter record nothing meanwhile. Never set while tracking is forced.
extern bool unrecorded_frame;
// Leaves whole mode: the next frame records its rectangles again.
void leave_whole_mode();
// What the last flush copied to the screen: the rectangles it had to bring over, and the copies it made for
// them (image updates of the X server: its bands); 1 and 1 for a whole copy.
struct FlushCount {
    int rectangles;
    int updates;
};
extern FlushCount last_flush;

constexpr int STATUS_LINE_SIZE = 80;
extern char status_line[STATUS_LINE_SIZE];  // last status text, always terminated

// Metaballs, particles and the banner onto target; they record their rectangles with mark_dirty.
void draw_overlay(BITMAP* target);
// Formats the status line for the score, nukes left, strategy and frame rate (0: no rate shown),
// cutting a text that does not fit the buffer.
void format_status_line(int score, int nukes_left, AnimationMethod method, int frames_per_second);
// The strategy's name in the status line, e.g. "dirty rectangles".
const char* method_status_name(AnimationMethod method);

// ---- The note's lines ----

constexpr int NOTE_LINES = 3;            // a longer note is shortened in its last line
constexpr std::size_t NOTE_SIZE = 160;   // a note's text, terminated
struct NoteLines {
    char line[NOTE_LINES][NOTE_SIZE];
    int count = 0;
};
// Breaks text into lines no wider than width pixels in font f: at a space where one falls in the line, in
// the middle of a word (a long file path) where none does; what does not fit in NOTE_LINES lines is cut
// off and the last line ends in "...". A text that fits is one line, as it is.
void lay_out_note(const char* text, FONT* f, int width, NoteLines* out);

// The banner at the top of a game frame: "Welcome to Vexmoor II", or in a daily game "Daily game of
// YYYY-MM-DD" (formatted into buffer). Either fits the banner's 200-pixel rectangle.
constexpr int BANNER_TEXT_SIZE = 32;
const char* banner_text(int daily_day, char (&buffer)[BANNER_TEXT_SIZE]);

}  // namespace vexmoor
