// verdict_cookie.cpp -- the verdict as "vexmoor_verdict=S.<name>.<text>" (S stored, R refused; the name and
// the text in hexadecimal, so that no byte of them can end the cookie or split the header).
#include "server/verdict_cookie.h"

namespace vexmoor::scores {

namespace {

constexpr std::string_view COOKIE = "vexmoor_verdict=";
constexpr const char ATTRIBUTES[] = "; Path=/; HttpOnly; SameSite=Strict";
constexpr std::size_t MAX_TEXT_BYTES = 1024;  // a verdict is one line; more is not ours
constexpr const char HEX[] = "0123456789abcdef";

std::string to_hex(std::string_view bytes)
{
    std::string out;
    for (const unsigned char c : bytes) {
        out += HEX[c >> 4];
        out += HEX[c & 15];
    }
    return out;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool from_hex(std::string_view hex, std::string* bytes)
{
    if (hex.size() % 2 != 0 || hex.size() > 2 * MAX_TEXT_BYTES) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hex_digit(hex[i]), low = hex_digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        *bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The value of the verdict's cookie among the header's "name=value; name=value" pairs.
std::string_view cookie_value(std::string_view header)
{
    std::size_t at = 0;
    while (at < header.size()) {
        while (at < header.size() && (header[at] == ' ' || header[at] == ';')) at++;
        const std::size_t end = std::min(header.find(';', at), header.size());
        const std::string_view pair = header.substr(at, end - at);
        if (pair.starts_with(COOKIE)) return pair.substr(COOKIE.size());
        at = end;
    }
    return {};
}

}  // namespace

std::string verdict_cookie(const PageVerdict& verdict)
{
    const std::string_view text = std::string_view(verdict.text).substr(0, MAX_TEXT_BYTES);
    const std::string_view name = std::string_view(verdict.name).substr(0, MAX_TEXT_BYTES);
    return std::string(COOKIE) + (verdict.stored ? "S." : "R.") + to_hex(name) + "." + to_hex(text) +
           "; Max-Age=60" + ATTRIBUTES;
}

std::string expired_verdict_cookie() { return std::string(COOKIE) + "; Max-Age=0" + ATTRIBUTES; }

PageVerdict read_verdict_cookie(std::string_view cookie_header)
{
    const std::string_view value = cookie_value(cookie_header);
    PageVerdict verdict;
    const std::size_t dot = value.find('.', 2);
    if (value.size() < 3 || (value[0] != 'S' && value[0] != 'R') || value[1] != '.' || dot == std::string_view::npos)
        return verdict;
    if (!from_hex(value.substr(2, dot - 2), &verdict.name) || !from_hex(value.substr(dot + 1), &verdict.text) ||
        verdict.text.empty())
        return PageVerdict{};
    verdict.shown = true;
    verdict.stored = value[0] == 'S';
    return verdict;
}

}  // namespace vexmoor::scores
