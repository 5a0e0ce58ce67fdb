// present_local.h -- the presenter's own pieces: the dirty lists' whole mode and the order of rectangles;
// only present/ and its tests include this.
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
// The bands the last flush copied to the screen, or nullptr when it copied the whole bitmap: what a scaled
// picture brings over to the display after the flush.
const DirtyList* last_flush_bands();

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

// While the picture is scaled: the whole picture brought to surface (the display, or the page of the
// display's size to be shown), or the rectangles of list onto the surface shown now. Nothing otherwise.
void show_picture_on(BITMAP* surface);
void show_picture_rects(const DirtyList& list);

// ---- The picture's pixels onto a 32-bit display (display_copy.cpp) ----

// Makes the table that turns every pixel value of a picture of picture_depth (15 or 16) into the 32-bit
// display's format, as the library's own conversion for the X server does, and a 32-bit band of rows of
// the display's width where the converted pixels are made; false for another depth or without memory. Once per
// mode: it allocates. Only while the library's screen is of 32 bits: the library keeps the tables of its
// conversion in one place, which its own screen uses while that is of another depth than the X server's.
bool begin_display_conversion(int picture_depth, int display_w, int display_h);
void end_display_conversion();
// True when copy_converted can bring source onto surface: the table is made for source's depth and
// surface is of 32 bits.
bool display_conversion_for(const BITMAP* source, const BITMAP* surface);
// Brings the w x h pixels at (sx, sy) of source onto surface at (dx, dy), each pixel turned into the
// display's format and enlarged to scale x scale display pixels, in one pass, then copied onto surface (an
// image update of the X server for every 32 display rows); clipped to both bitmaps, where an enlarged
// pixel that the surface's edge would cut is left out (a whole scale always lands inside the display).
// Nothing at a scale above 32. The caller holds the display lock.
void copy_converted(BITMAP* source, BITMAP* surface, int sx, int sy, int w, int h, int dx, int dy, int scale);

}  // namespace vexmoor
