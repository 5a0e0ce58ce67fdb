// verifier_location.cpp -- which game plays recordings again when the command line names none: the
// installed one, or else the one built beside the server (a build folder holds the game and, one folder
// down, server/vexmoor-scores).
#include <unistd.h>

#include <climits>
#include <string>

#include "server/server_config.h"
#include "server/verifier_location.h"

namespace vexmoor::scores {

std::string find_verifier(const std::string& installed, const std::string& server_executable)
{
    if (access(installed.c_str(), X_OK) == 0) return installed;
    const std::size_t slash = server_executable.rfind('/');
    if (slash != std::string::npos) {
        const std::string beside = server_executable.substr(0, slash) + "/../vexmoor";
        if (access(beside.c_str(), X_OK) == 0) return beside;
    }
    return installed;  // what the error message then names
}

std::string default_verifier()
{
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    return find_verifier(DEFAULT_VERIFIER, length > 0 ? std::string(executable, std::size_t(length)) : std::string());
}

}  // namespace vexmoor::scores
