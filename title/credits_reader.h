// credits_reader.h -- reads the contributors file into the credit list: name lines, their descriptions, and
// the line reader shared with the source-file search.
#pragma once

#include "title/credits_scanner.h"

namespace vexmoor {

// Reads one line without its end ("\n", "\r\n" or "\r") into buffer, keeping at most LINE_READ_LIMIT - 1
// characters; the rest of a longer line is read and dropped, so the next call starts on the next line.
// When closes_comment is given it is set to whether the whole line, dropped part included, holds "*/".
// Returns false at the end of the file, when no character was left, and on a quit request
// (close_requested), which ends the reading of every file where it stands.
bool read_line(PACKFILE* file, char* buffer, bool* closes_comment);
// Reads the contributors file: every name line puts a new Credit at the front of credit_list, the lines
// after it make its description. Returns false when the file cannot be opened.
bool read_thanks_file(const char* path);
// Turns the text of one line of the contributors file into credits; current is the credit whose
// description is being read (nullptr for none) and is updated. The line is changed in place.
void read_thanks_line(char* line, Credit** current);

}  // namespace vexmoor
