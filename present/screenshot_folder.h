// screenshot_folder.h -- where the screenshots go: the player's home and pictures folders.
#pragma once

#include <string>

namespace vexmoor {

// The player's home folder: $HOME when it is an absolute path, else the one the user database gives;
// empty when neither says.
std::string home_folder();
// The first line `xdg-user-dir PICTURES` prints, run from PATH without a shell (nothing of the answer is
// ever read as a command). Empty when it is missing, fails, prints nothing or has not answered within
// timeout_ms (it is stopped then).
std::string ask_xdg_pictures_folder(int timeout_ms);
// The player's pictures folder: xdg-user-dir's answer when it is an absolute path other than the home
// folder itself (which is how that tool says no pictures folder is set up), else "<home>/Pictures"; empty
// when there is no home folder either.
std::string pictures_folder();
// Where the screenshots go: "<pictures folder>/Vexmoor II"; empty when there is no home folder.
std::string screenshot_folder();

}  // namespace vexmoor
