// remembered_settings.h -- the player's settings (volumes, mute, frame limit, key and joystick bindings) as
// lines of the configuration file that also keeps the start-up choices.
#pragma once

#include <string>
#include <string_view>

#include "shell/shell.h"

namespace vexmoor {

// Appends one "key = value" line per setting to text.
void format_settings(const Settings& s, std::string* text);
// Reads the settings' lines out of the file's text. Each setting whose line is missing, repeated or holds
// a value the game cannot use keeps its default, alone: the others keep what the file gives them. A key
// the file binds to a control that another control's key takes, or that the game keeps for itself, is
// such a value. Lines of other keys (the start-up choices) are skipped.
Settings parse_settings(const char* text);

// A whole number from low to high in plain decimal digits, as the game writes it: no sign, no leading zero.
// False, *out unchanged, for anything else.
bool read_whole_number(std::string_view text, int low, int high, int* out);
// The text without blanks (spaces, tabs, carriage returns) at either end: how every line of the file is read.
std::string_view trim_blanks(std::string_view text);

}  // namespace vexmoor
