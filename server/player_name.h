// player_name.h -- the names a hall of fame takes: 1 to 20 printable characters of UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vexmoor::scores {

constexpr int MAX_NAME_CHARACTERS = 20;

// Empty when name may stand in the table, otherwise the reason it may not (one line for the player).
// A name is valid UTF-8 (no overlong forms, no surrogates), of 1 to MAX_NAME_CHARACTERS characters, each
// printable (no control characters, no invisible format or direction marks), and not only spaces.
std::string check_player_name(std::string_view name);

}  // namespace vexmoor::scores
