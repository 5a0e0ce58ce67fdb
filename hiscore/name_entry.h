// name_entry.h -- the name entry's dialog, which the high-score table places and points at its buffer.
#pragma once

#include <allegro.h>

namespace vexmoor {

// The name entry: edit field, prompt, end marker. Placed, coloured and pointed at the table's buffer by
// HiscoreTable::begin_entry.
extern DIALOG name_entry_dialog[3];

}  // namespace vexmoor
