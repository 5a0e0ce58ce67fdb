// player_name.cpp -- a name checked character by character on its NFC form, with the character
// properties of ICU (the Unicode database of the ICU the server is built with).
#include "server/player_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace vexmoor::scores {

namespace {

// Shows as blank though it is neither white space nor default-ignorable (a symbol in Unicode).
constexpr UChar32 BRAILLE_BLANK = 0x2800;

bool valid_utf8(std::string_view name)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

// A character that prints nothing of its own or hides what follows: controls, format characters
// (direction marks, joiners, tags), default-ignorable ones (fillers, variation selectors, the
// combining grapheme joiner), private use, surrogates, unassigned code points, line separators.
bool does_not_print(UChar32 c)
{
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return true;
    default:
        return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

bool is_mark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

std::string code_point(UChar32 c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The marks on each letter, counted in the decomposed form (a precomposed letter brings its marks):
// empty when every letter has at most MAX_MARKS_ON_A_LETTER and every mark stands on a letter.
std::string check_marks(const icu::UnicodeString& name)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return "names cannot be checked on this server (no Unicode normalisation)";
    const icu::UnicodeString parts = nfd->normalize(name, status);
    if (U_FAILURE(status)) return "names cannot be checked on this server (no Unicode normalisation)";
    int marks = 0;
    bool letter = false;
    for (std::int32_t at = 0; at < parts.length(); at = parts.moveIndex32(at, 1)) {
        const UChar32 c = parts.char32At(at);
        if (!is_mark(c)) {
            marks = 0;
            letter = !(u_isUWhiteSpace(c) || c == BRAILLE_BLANK);
            continue;
        }
        if (!letter) return "the name holds a combining mark with no letter under it (" + code_point(c) + ")";
        if (++marks > MAX_MARKS_ON_A_LETTER)
            return "the name has more than " + std::to_string(MAX_MARKS_ON_A_LETTER) + " combining marks on one letter";
    }
    return "";
}

}  // namespace

std::string check_player_name(std::string_view name, std::string* normalised)
{
    if (name.empty()) return "the name is empty";
    if (!valid_utf8(name)) return "the name is not valid UTF-8";
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return "names cannot be checked on this server (no Unicode normalisation)";
    const icu::UnicodeString nfc_name =
        nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), std::int32_t(name.size()))), status);
    if (U_FAILURE(status)) return "names cannot be checked on this server (no Unicode normalisation)";
    int characters = 0;
    bool visible = false;
    for (std::int32_t at = 0; at < nfc_name.length(); at = nfc_name.moveIndex32(at, 1)) {
        const UChar32 c = nfc_name.char32At(at);
        if (does_not_print(c)) return "the name holds a character that does not print (" + code_point(c) + ")";
        if (++characters > MAX_NAME_CHARACTERS)
            return "the name is longer than " + std::to_string(MAX_NAME_CHARACTERS) + " characters";
        visible = visible || !(u_isUWhiteSpace(c) || c == BRAILLE_BLANK || is_mark(c));
    }
    if (const std::string why = check_marks(nfc_name); !why.empty()) return why;
    if (!visible) return "the name shows nothing: it is only spaces or blank characters";
    if (normalised) {
        normalised->clear();
        nfc_name.toUTF8String(*normalised);
    }
    return "";
}

}  // namespace vexmoor::scores
