// player_name.cpp -- a name checked character by character: decoded by the C library's UTF-8 locale
// (which refuses malformed sequences) and judged by its classification of printable characters, with the
// invisible marks that would let one name pass for another refused as well.
#include "server/player_name.h"

#include <locale.h>

#include <cstring>
#include <cwchar>
#include <cwctype>

namespace vexmoor::scores {

namespace {

// Characters that print as nothing yet change how a line looks: zero-width spaces and joiners, the
// direction marks and overrides, the word joiner and invisible operators, the byte-order mark.
bool invisible_mark(wchar_t c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0xFEFF || c == 0x00AD;
}

// The C library's UTF-8 character classes, for this thread while the scope lasts.
class Utf8Scope {
public:
    Utf8Scope() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0)))
    {
        if (locale_) old_ = uselocale(locale_);
    }
    ~Utf8Scope()
    {
        if (!locale_) return;
        uselocale(old_);
        freelocale(locale_);
    }
    Utf8Scope(const Utf8Scope&) = delete;
    Utf8Scope& operator=(const Utf8Scope&) = delete;
    bool ok() const { return locale_ != static_cast<locale_t>(0); }

private:
    locale_t locale_;
    locale_t old_ = static_cast<locale_t>(0);
};

}  // namespace

std::string check_player_name(std::string_view name)
{
    if (name.empty()) return "the name is empty";
    Utf8Scope utf8;
    if (!utf8.ok()) return "names cannot be checked on this server (no UTF-8 locale)";
    std::mbstate_t state{};
    int characters = 0;
    bool visible = false;
    for (std::size_t at = 0; at < name.size();) {
        wchar_t c = 0;
        const std::size_t length = std::mbrtowc(&c, name.data() + at, name.size() - at, &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) || c > 0x10FFFF)
            return "the name is not valid UTF-8";
        if (length == 0 || !std::iswprint(static_cast<wint_t>(c)) || invisible_mark(c))
            return "the name holds a character that does not print";
        if (++characters > MAX_NAME_CHARACTERS)
            return "the name is longer than " + std::to_string(MAX_NAME_CHARACTERS) + " characters";
        visible = visible || !std::iswspace(static_cast<wint_t>(c));
        at += length;
    }
    if (!visible) return "the name is only spaces";
    return "";
}

}  // namespace vexmoor::scores
