// test_player_name.cpp -- which names the hall of fame takes: a table of names with the reason each
// refused one gets (by the characters' Unicode properties), and the composed form (NFC) a name is kept in.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "server/player_name.h"

namespace vexmoor::scores {
namespace {

// One row of the table: the description is both the failure message and, after cleaning, the name
// of the test.
struct NameCase {
    const char* what;
    // A std::string and not a C string, because one case has a NUL byte inside and gives its
    // length, 7, explicitly. In the cases some literals are split in two: a hex escape takes every
    // hex digit that follows, so an A, B or e right after one would be read as part of it.
    std::string name;
    const char* refusal;  // a part of the reason, or null when the name is taken
};

// Empty on purpose. It only ties the parameter type to the suite, so that TEST_P can run once for
// each case.
class PlayerNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, TakesOrRefuses)
{
    const NameCase& c = GetParam();
    // An empty string means that the name is taken; otherwise the result is the reason. The
    // composed form is not asked for here, so the second argument is left out.
    const std::string why = check_player_name(c.name);
    // A taken name is compared with the whole empty string, while a refusal only has to contain
    // the expected part. The null check must come first, since find cannot be given a null
    // pointer.
    if (!c.refusal)
        EXPECT_EQ(why, "") << c.what;
    else
        EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": \"" << why << "\"";
}

// The limit of 20 counts characters after composing, not bytes: 20 letters of two bytes pass, and
// so does e, an accent and 19 more letters, which is 21 code points as typed. Marks are counted
// with those inside a precomposed letter: the Vietnamese letter already has two, so two more make
// four and are refused. A braille blank is refused only when nothing visible stands beside it,
// whereas a Hangul filler is refused wherever it is found in these cases.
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
        NameCase{"Latin-1 bytes", "J\xF6rg", "not valid UTF-8"},
        // Characters that show nothing or hide what follows, by their Unicode properties.
        NameCase{"an Arabic letter mark (format)", "Ann\xD8\x9C", "does not print (U+061C)"},
        NameCase{"a Mongolian vowel separator (format)", "Ann\xE1\xA0\x8E", "does not print (U+180E)"},
        NameCase{"a combining grapheme joiner (default-ignorable)", "An\xCD\x8Fn", "does not print (U+034F)"},
        NameCase{"a tag character", "Ann\xF3\xA0\x80\x81", "does not print (U+E0001)"},
        NameCase{"a tag letter", "Ann\xF3\xA0\x81\xA1", "does not print (U+E0061)"},
        NameCase{"a variation selector", "Ann\xEF\xB8\x8F", "does not print (U+FE0F)"},
        NameCase{"only the Hangul filler", "\xE3\x85\xA4", "does not print (U+3164)"},
        NameCase{"only the halfwidth Hangul filler", "\xEF\xBE\xA0\xEF\xBE\xA0", "does not print (U+FFA0)"},
        NameCase{"only braille blanks", "\xE2\xA0\x80\xE2\xA0\x80", "shows nothing"},
        NameCase{"braille blanks and spaces", " \xE2\xA0\x80 ", "shows nothing"},
        NameCase{"a braille blank between letters", "A\xE2\xA0\x80" "B", nullptr},
        NameCase{"an ideographic space only", "\xE3\x80\x80", "shows nothing"},
        NameCase{"private use", "Ann\xEE\x80\x80", "does not print (U+E000)"},
        NameCase{"private use beyond the basic plane", "\xF3\xB0\x80\x80", "does not print (U+F0000)"},
        NameCase{"an unassigned code point", "Ann\xF0\xB0\x80\x80" "x", nullptr},  // U+30000, assigned in Unicode 13
        NameCase{"an unassigned code point of plane 4", "Ann\xF1\x80\x80\x80", "does not print (U+40000)"},
        NameCase{"a noncharacter", "Ann\xEF\xBF\xBE", "does not print (U+FFFE)"},
        NameCase{"a line separator", "Ann\xE2\x80\xA8", "does not print (U+2028)"},
        NameCase{"two marks on one letter", "a\xCC\x81\xCC\xA3", nullptr},
        NameCase{"three marks on one letter", "a\xCC\x81\xCC\xA3\xCC\x88", "more than 2 combining marks on one letter"},
        NameCase{"nineteen marks on one letter", "Z" + [] { std::string s; for (int i = 0; i < 19; i++) s += "\xCC\x81"; return s; }(), "more than 2 combining marks"},
        NameCase{"Vietnamese: a letter with its two marks, precomposed", "Vi\xE1\xBB\x87t", nullptr},
        NameCase{"a precomposed letter and two marks more", "\xE1\xBB\x87\xCC\x81\xCC\x88", "more than 2 combining marks"},
        NameCase{"two marks on each of two letters", "a\xCC\x81\xCC\xA3" "e\xCC\x81\xCC\xA3", nullptr},
        NameCase{"a mark with no letter", "\xCC\x81" "Ann", "combining mark with no letter under it"},
        NameCase{"a mark on a space", "Ann \xCC\x81", "combining mark with no letter under it"},
        NameCase{"a letter in two forms counts once (NFC)", "e\xCC\x81" + std::string(19, 'x'), nullptr},
        NameCase{"Hangul in parts is composed (NFC)", "\xE1\x84\x80\xE1\x85\xA1", nullptr},
        NameCase{"Cyrillic and Greek letters", "\xD0\x98\xD0\xB2\xCE\xB1\xCE\xBD", nullptr}),
    [](const testing::TestParamInfo<NameCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names and needs them to
        // be unique. Every other character becomes an underscore, so "a C1 control" turns into
        // a_C1_control. Two descriptions that differ only in punctuation would clash.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A plain test that runs once. The table above runs under the prefix Names/, so the shared suite
// name does not collide.
TEST(PlayerNameTest, KeepsTheNameInItsComposedForm)
{
    // Both spellings of the first name must end as the same bytes: the letter typed as e and an
    // accent takes three bytes and is kept as two.
    const struct {
        std::string typed, stored;
    } cases[] = {
        {"Ame\xCC\x81lie", "Am\xC3\xA9lie"},                     // e + combining acute: one character
        {"Am\xC3\xA9lie", "Am\xC3\xA9lie"},                      // already composed
        {"\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},               // Hangul jamo: one syllable
        {"\xE2\x84\xAB", "\xC3\x85"},                             // the angstrom sign is the letter A with ring
        {"Ann", "Ann"},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the check fails if the function leaves the output alone or
        // appends to it instead of replacing it.
        std::string stored = "left over";
        EXPECT_EQ(check_player_name(c.typed, &stored), "") << c.typed;
        EXPECT_EQ(stored, c.stored) << c.typed;
    }
}

}  // namespace
}  // namespace vexmoor::scores
