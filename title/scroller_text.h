// scroller_text.h -- the welcome text that scrolls along the bottom of the title screen.
#pragma once

namespace vexmoor {

extern const char* scroller_text;  // the welcome text, set by init_scroller_text
extern int scroller_length;        // its length in characters

}  // namespace vexmoor
