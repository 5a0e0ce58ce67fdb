// client_address.cpp -- addresses read with inet_pton and shown with inet_ntop; IPv4 is kept as
// IPv4-mapped IPv6 inside, so one comparison serves both families.
#include "server/client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstring>

namespace vexmoor::scores {

namespace {

// Turns socket addresses into text, addresses into network prefixes, and a forwarding chain into
// one client address. Text goes through parse into 16 bytes, where IPv4 carries the mapped prefix,
// so ranges of both families compare bit by bit. TrustedProxies is filled by add, which stores
// each range with its length counted over 128 bits; trusts tests an address against those ranges,
// and client uses it to decide how far back along the chain to walk.
constexpr unsigned char MAPPED_PREFIX[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
constexpr int MAPPED_BITS = 96;  // where an IPv4 address starts in its mapped form

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The address as 16 bytes (IPv4 mapped); false when text is none.
bool parse(std::string_view text, unsigned char bytes[16])
{
    // inet_pton needs a terminated string, and the view may be a slice of a longer header.
    const std::string s(trim(text));
    in_addr v4{};
    if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
        std::memcpy(bytes, MAPPED_PREFIX, 12);
        std::memcpy(bytes + 12, &v4, 4);
        return true;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, s.c_str(), &v6) != 1) return false;
    std::memcpy(bytes, &v6, 16);
    return true;
}

bool mapped(const unsigned char bytes[16]) { return std::memcmp(bytes, MAPPED_PREFIX, 12) == 0; }

bool same_prefix(const unsigned char a[16], const unsigned char b[16], int bits)
{
    const int whole = bits / 8, rest = bits % 8;
    if (std::memcmp(a, b, std::size_t(whole)) != 0) return false;
    // Also keeps a 128-bit comparison from reading a byte past the end.
    if (rest == 0) return true;
    const auto mask = static_cast<unsigned char>(0xFF << (8 - rest));
    return (a[whole] & mask) == (b[whole] & mask);
}

}  // namespace

std::string address_text(const sockaddr* address)
{
    // Stays empty for a family that neither branch handles.
    char text[INET6_ADDRSTRLEN] = "";
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (mapped(a.s6_addr))
            inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
        else
            inet_ntop(AF_INET6, &a, text, sizeof text);
    }
    return text;
}

std::string address_prefix(std::string_view text)
{
    unsigned char bytes[16];
    if (!parse(text, bytes)) return "";
    char shown[INET6_ADDRSTRLEN] = "";
    if (mapped(bytes)) {
        bytes[15] = 0;
        inet_ntop(AF_INET, bytes + 12, shown, sizeof shown);
        return std::string(shown) + "/24";
    }
    std::memset(bytes + 8, 0, 8);
    inet_ntop(AF_INET6, bytes, shown, sizeof shown);
    return std::string(shown) + "/64";
}

bool TrustedProxies::add(std::string_view range_text, std::string* why)
{
    const std::size_t slash = range_text.find('/');
    Range range{};
    if (!parse(range_text.substr(0, slash), range.bytes)) {
        *why = "--trusted-proxy takes an address or ADDRESS/PREFIX, not \"" + std::string(range_text) + "\"";
        return false;
    }
    const bool v4 = mapped(range.bytes);
    int bits = v4 ? 32 : 128;
    if (slash != std::string_view::npos) {
        const std::string_view length = range_text.substr(slash + 1);
        auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), bits);
        // The end check refuses trailing characters such as "8x"; an empty length fails in
        // from_chars.
        if (ec != std::errc() || end != length.data() + length.size() || bits < 0 || bits > (v4 ? 32 : 128)) {
            *why = "--trusted-proxy: the prefix length of \"" + std::string(range_text) + "\" is not 0 to " +
                   (v4 ? "32" : "128");
            return false;
        }
    }
    range.bits = v4 ? MAPPED_BITS + bits : bits;
    ranges_.push_back(range);
    return true;
}

bool TrustedProxies::trusts(std::string_view address) const
{
    unsigned char bytes[16];
    if (!parse(address, bytes)) return false;
    for (const Range& r : ranges_)
        if (same_prefix(bytes, r.bytes, r.bits)) return true;
    return false;
}

std::string TrustedProxies::client(const std::string& peer, std::string_view forwarded_for) const
{
    if (!trusts(peer)) return peer;
    std::string client = peer;
    while (!forwarded_for.empty()) {
        const std::size_t comma = forwarded_for.rfind(',');
        const std::string_view hop = trim(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1));
        // Cut before the checks, so each round shortens the list and the loop ends.
        forwarded_for = comma == std::string_view::npos ? std::string_view() : forwarded_for.substr(0, comma);
        unsigned char bytes[16];
        if (!parse(hop, bytes)) break;
        client = std::string(hop);
        if (!trusts(hop)) break;
    }
    return client;
}

}  // namespace vexmoor::scores
