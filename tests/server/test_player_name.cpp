// test_player_name.cpp -- which names the hall of fame takes: a table of names with the reason each
// refused one gets.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "server/player_name.h"

namespace vexmoor::scores {
namespace {

struct NameCase {
    const char* what;
    std::string name;
    const char* refusal;  // a part of the reason, or null when the name is taken
};

class PlayerNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, TakesOrRefuses)
{
    // An empty answer means the name is taken. A wrongly accepted name also fails the refusal
    // branch, because no reason can be found in an empty string.
    const NameCase& c = GetParam();
    const std::string why = check_player_name(c.name);
    if (!c.refusal)
        EXPECT_EQ(why, "") << c.what;
    else
        EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": \"" << why << "\"";
}

// The limit counts characters, not bytes: twenty of two bytes each make 40 bytes and pass. The NUL
// case gives its length, 7, because the string would otherwise end at the NUL. The byte-order mark
// is a literal of its own, or the A of Ann would be read as part of the hex escape. C2 85 is
// well-formed UTF-8 for U+0085, so it is refused as not printing, not as bad encoding.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTest,
    testing::Values(
        NameCase{"one letter", "A", nullptr}, NameCase{"twenty letters", std::string(20, 'x'), nullptr},
        NameCase{"twenty characters of two bytes", [] { std::string s; for (int i = 0; i < 20; i++) s += "\xC3\xA9"; return s; }(), nullptr},
        NameCase{"four-byte characters", "\xF0\x9F\x9A\x80 Rocket", nullptr},
        NameCase{"markup and quotes stay a name", "<b>'; DROP TABLE--", nullptr},
        NameCase{"inner spaces", "Ann Lee", nullptr},
        NameCase{"empty", "", "empty"}, NameCase{"21 letters", std::string(21, 'x'), "longer than 20"},
        NameCase{"21 characters of two bytes", [] { std::string s; for (int i = 0; i < 21; i++) s += "\xC3\xA9"; return s; }(), "longer than 20"},
        NameCase{"only spaces", "   ", "only spaces"},
        NameCase{"a new line", "Ann\nLee", "does not print"}, NameCase{"a tab", "Ann\tLee", "does not print"},
        NameCase{"a NUL byte", std::string("Ann\0Lee", 7), "does not print"},
        NameCase{"DEL", "Ann\x7F", "does not print"}, NameCase{"a C1 control", "Ann\xC2\x85", "does not print"},
        NameCase{"a right-to-left override", "Ann\xE2\x80\xAEtxt.exe", "does not print"},
        NameCase{"a zero-width space", "An\xE2\x80\x8Bn", "does not print"},
        NameCase{"a byte-order mark", "\xEF\xBB\xBF" "Ann", "does not print"},
        NameCase{"a lone continuation byte", "Ann\x80", "not valid UTF-8"},
        NameCase{"an overlong slash", "\xC0\xAF", "not valid UTF-8"},
        NameCase{"a surrogate half", "\xED\xA0\x80", "not valid UTF-8"},
        NameCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", "not valid UTF-8"},
        NameCase{"cut short", "Ann\xE2\x82", "not valid UTF-8"},
        NameCase{"Latin-1 bytes", "J\xF6rg", "not valid UTF-8"}),
    [](const testing::TestParamInfo<NameCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names and needs each to
        // be unique, so two descriptions must not differ in punctuation or spaces alone.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace vexmoor::scores
