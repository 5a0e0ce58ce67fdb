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

}  // namespace vexmoor
