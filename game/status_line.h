// status_line.h -- the text in the top-left corner of a game frame; only game/ and its tests include this.
#pragma once

#include "shell/shell.h"

namespace vexmoor {

constexpr int STATUS_LINE_SIZE = 80;
extern char status_line[STATUS_LINE_SIZE];  // last status text, always terminated

// Formats the status line for the score, nukes left, strategy and frame rate (0: no rate shown),
// cutting a text that does not fit the buffer.
void format_status_line(int score, int nukes_left, AnimationMethod method, int frames_per_second);
// The strategy's name in the status line, e.g. "dirty rectangles".
const char* method_status_name(AnimationMethod method);

// The banner at the top of a game frame: "Welcome to Vexmoor II", or in a daily game "Daily game of
// YYYY-MM-DD" (formatted into buffer). Either fits the banner's 200-pixel rectangle.
constexpr int BANNER_TEXT_SIZE = 32;
const char* banner_text(int daily_day, char (&buffer)[BANNER_TEXT_SIZE]);

}  // namespace vexmoor
