// gui_colours.h -- the start-up palette entries and GUI colours used by the mode selector and dialogs.
#pragma once

namespace vexmoor {

void setup_gui_colours();

}  // namespace vexmoor
