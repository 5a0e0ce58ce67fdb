// credits_scanner.h -- the credits scanner: the whole scan, the root of the tree it walks, the order of its
// lists, and the sizes of the buffers its reader and its walk share; only title/ and its tests include this.
#pragma once

#include <allegro.h>

#include "title/title.h"

namespace vexmoor {

constexpr int PATH_BUFFER_SIZE = 256;  // every file name and pattern the scanner composes fits in this
constexpr int LINE_BUFFER_SIZE = 256;  // one line of a read file, terminated
constexpr int LINE_READ_LIMIT = 255;   // at most LINE_READ_LIMIT - 1 characters of a line are kept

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
