// byte_range.cpp -- one byte range read from a Range header: whitespace around the numbers as the RFC's
// grammar allows it, numbers of any length (a number past 2^62 reads as "past every file's end").
#include "server/byte_range.h"

#include <algorithm>
#include <optional>

namespace vexmoor::scores {

namespace {

constexpr std::uint64_t HUGE_NUMBER = std::uint64_t(1) << 62;  // beyond any file the server keeps

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A run of decimal digits, saturated at HUGE_NUMBER; nothing when text is empty or holds anything else.
std::optional<std::uint64_t> number(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = std::min(HUGE_NUMBER, value * 10 + std::uint64_t(c - '0'));
    }
    return value;
}

bool unit_is_bytes(std::string_view unit)
{
    return unit.size() == 5 && std::equal(unit.begin(), unit.end(), "bytes", [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
           });
}

}  // namespace

ByteRange read_byte_range(std::string_view header, std::uint64_t size)
{
    ByteRange whole;
    const std::size_t equals = header.find('=');
    if (equals == std::string_view::npos || !unit_is_bytes(trimmed(header.substr(0, equals)))) return whole;
    const std::string_view asked = trimmed(header.substr(equals + 1));
    if (asked.find(',') != std::string_view::npos) return whole;  // several ranges: the whole file
    const std::size_t dash = asked.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view from = trimmed(asked.substr(0, dash)), to = trimmed(asked.substr(dash + 1));
    ByteRange range;
    range.kind = ByteRange::Kind::PART;
    if (from.empty()) {  // the last n bytes
        const std::optional<std::uint64_t> n = number(to);
        if (!n) return whole;
        if (*n == 0 || size == 0) return ByteRange{ByteRange::Kind::UNSATISFIABLE, 0, 0};
        range.first = size - std::min(*n, size);
        range.last = size - 1;
        return range;
    }
    const std::optional<std::uint64_t> first = number(from);
    const std::optional<std::uint64_t> last = to.empty() ? std::optional<std::uint64_t>(HUGE_NUMBER) : number(to);
    if (!first || !last || *last < *first) return whole;  // a range that does not read is ignored
    if (*first >= size) return ByteRange{ByteRange::Kind::UNSATISFIABLE, 0, 0};
    range.first = *first;
    range.last = std::min(*last, size - 1);
    return range;
}

}  // namespace vexmoor::scores
