// verifier_location.h -- which game program the server runs to check recordings and render videos when
// the command line names none.
#pragma once

#include <string>

namespace vexmoor::scores {

// The verifier when none is given: installed (DEFAULT_VERIFIER) when it can be run, else the game built beside
// this program (server_executable's folder, then ../vexmoor), else installed, which the server then refuses
// with its name.
std::string find_verifier(const std::string& installed, const std::string& server_executable);
std::string default_verifier();  // find_verifier for DEFAULT_VERIFIER and this program

}  // namespace vexmoor::scores
