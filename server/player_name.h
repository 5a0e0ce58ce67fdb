// player_name.h -- the names a hall of fame takes: 1 to 20 characters of UTF-8 that show as what they are.
#pragma once

#include <string>
#include <string_view>

namespace vexmoor::scores {

constexpr int MAX_NAME_CHARACTERS = 20;
constexpr int MAX_MARKS_ON_A_LETTER = 2;

// Empty when name may stand in the table, otherwise the reason it may not (one line for the player).
// A name is valid UTF-8 (no overlong forms, no surrogates); in its NFC form it has 1 to
// MAX_NAME_CHARACTERS characters, none a control, format, default-ignorable, private-use or unassigned
// character, at most MAX_MARKS_ON_A_LETTER combining marks on one letter and none without a letter, and
// it shows something (not only spaces and blanks such as U+2800). When taken and normalised is given,
// the NFC form goes there: the name as it is stored and compared.
std::string check_player_name(std::string_view name, std::string* normalised = nullptr);

}  // namespace vexmoor::scores
