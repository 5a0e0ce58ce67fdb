// command_line.h -- the switches of the command line, and the usage and version texts.
#pragma once

#include <cstdio>

namespace vexmoor {

// Reads the switches into the four flags and "-fps N" into frame_limit; other arguments are ignored.
// False, with the reason on stderr, when the word after "-fps" is missing or no limit (a negative number,
// more than MAX_FRAME_LIMIT, or not a number at all): the program then ends with exit code 1.
bool parse_switches(int argc, const char* const* argv);
// "--help" or "--version" (or "-help", "-version", in any case) anywhere on the command line: the usage or
// the version goes to stdout and the program ends with exit code 0 before it starts the game library, so
// both work without a display. HELP_OR_VERSION_NONE when neither is given.
enum HelpOrVersion { HELP_OR_VERSION_NONE, HELP_OR_VERSION_HELP, HELP_OR_VERSION_VERSION };
HelpOrVersion find_help_or_version(int argc, const char* const* argv);
void print_help_or_version(HelpOrVersion which, std::FILE* out);

}  // namespace vexmoor
