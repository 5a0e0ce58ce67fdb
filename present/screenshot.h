// screenshot.h -- the hooks of the screen note into F12's screenshots: one asked for, taken from a frame, and
// its note once written.
#pragma once

#include <allegro.h>

namespace vexmoor {

// True while a screenshot waits for the next frame.
bool screenshot_asked();
// Takes the screenshot asked for, if any, from frame (screen-sized), before any note is drawn over it.
void take_asked_screenshot(BITMAP* frame);
// Once the screenshot being written is finished, shows its note (where it went, or why it did not).
void report_written_screenshot();

}  // namespace vexmoor
