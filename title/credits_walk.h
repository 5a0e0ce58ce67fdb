// credits_walk.h -- walks the source tree for the credits: enters directories depth-first, reads the leading
// comment of every source file and adds the file to each credit whose name it mentions.
#pragma once

#include "title/credits_scanner.h"

namespace vexmoor {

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

}  // namespace vexmoor
