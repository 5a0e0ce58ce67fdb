// command_line.cpp -- the switches of the command line.
#include <strings.h>

#include "shell/shell.h"

namespace vexmoor {

void parse_switches(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcasecmp(argv[i], "-cheat") == 0) cheat_flag = 1;
        if (strcasecmp(argv[i], "-turbo") == 0) turbo_flag = 1;
        if (strcasecmp(argv[i], "-jumpstart") == 0) jumpstart_flag = 1;
        if (strcasecmp(argv[i], "-reset") == 0) reset_flag = 1;
    }
}

}  // namespace vexmoor
