// operator_commands.h -- the commands an operator runs beside the server, on the same database, while it
// serves: `remove`, `removed`, `backup` and `restore` (vexmoor-scores COMMAND ... --db WHERE).
#pragma once

#include <string_view>

namespace vexmoor::scores {

// Whether the first argument names one of the operator's commands.
bool is_operator_command(std::string_view first);

// Runs the command of argv[1] and gives the process's exit code: 0 done, 1 failed (the reason on standard
// error, nothing changed), 2 a wrong command line.
int run_operator_command(int argc, const char* const* argv);

// The lines --help adds for these commands.
extern const char OPERATOR_USAGE[];

}  // namespace vexmoor::scores
