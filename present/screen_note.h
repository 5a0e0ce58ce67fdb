// screen_note.h -- the note's lines: a note broken into lines that fit the screen.
#pragma once

#include <allegro.h>
#include <cstddef>

namespace vexmoor {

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

}  // namespace vexmoor
