// method_dialog.h -- the strategy dialog's pieces, visible for tests.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include "shell/shell.h"

namespace vexmoor {

constexpr int METHOD_COUNT = 5;

extern const char* const method_names[METHOD_COUNT];        // list texts, row r = strategy r + 1
extern const char* const* const method_descriptions[METHOD_COUNT];  // lines per row, each ended by nullptr
extern DIALOG method_dialog[];

// List callback: the row's text for index >= 0; for a negative index stores the row count in *list_size.
const char* method_list_getter(int index, int* list_size);
int method_list_proc(int msg, DIALOG* d, int c);
int method_description_proc(int msg, DIALOG* d, int c);

constexpr int METHOD_DIALOG_LIST = 2;    // index of the list in method_dialog
constexpr int METHOD_DIALOG_OK = 4;
constexpr int METHOD_DIALOG_CANCEL = 5;

// The strategy dialog: stores the chosen row + 1 in *out; negative when cancelled.
int choose_animation_method(AnimationMethod* out);

}  // namespace vexmoor
