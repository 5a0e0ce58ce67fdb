// credits_scanner.h -- the credits scanner's pieces: reading the contributors file and searching the source
// tree for the names; only title/ and its tests include this.
#pragma once

#include <allegro.h>

#include "title/title.h"

namespace vexmoor {

constexpr int PATH_BUFFER_SIZE = 256;  // every file name and pattern the scanner composes fits in this
constexpr int LINE_BUFFER_SIZE = 256;  // one line of a read file, terminated
constexpr int LINE_READ_LIMIT = 255;   // at most LINE_READ_LIMIT - 1 characters of a line are kept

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
// Every step stops early on a quit request (close_requested), leaving whole lists behind.
void scan_credits_in(const char* root, const char* thanks_path);
// The root of the tree the scan walks, into root (PATH_BUFFER_SIZE characters), given top, the folder above
// the executable's: top itself, or, when top's "docs" (the contributors file's folder) is a link, the folder
// that holds what the link names. A packaged game keeps the sources with the contributors file among its
// architecture-independent data and links "docs" to them. False when the root does not fit.
bool credits_tree_root(const char* top, char* root);

void sort_credits();                     // more files first, then by name ignoring case
void sort_credit_files(CreditFile** files);  // by path ignoring case, ascending

int count_credit_files(const Credit* credit);

}  // namespace vexmoor
