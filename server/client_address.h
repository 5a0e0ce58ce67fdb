// client_address.h -- who a request comes from, as the limits count it: the network prefix of an address
// (/24 for IPv4 and IPv4-mapped IPv6, /64 for IPv6), and the client's address behind the proxies the
// operator trusts (--trusted-proxy), read from X-Forwarded-For.
#pragma once

#include <sys/socket.h>

#include <string>
#include <string_view>
#include <vector>

namespace vexmoor::scores {

// The address in its usual numeric text ("192.0.2.7", "2001:db8::1"); an IPv4-mapped IPv6 address is
// shown as its IPv4 address. Empty for another family.
std::string address_text(const sockaddr* address);

// The network the address belongs to, as the limits per prefix count it: "192.0.2.0/24" for IPv4 (also
// when given as ::ffff:192.0.2.7), "2001:db8:1:2::/64" for IPv6. Empty when text is no address.
std::string address_prefix(std::string_view text);

// The proxies allowed to name the client (ADDR or ADDR/PREFIX, IPv4 or IPv6, repeatable).
class TrustedProxies {
public:
    // Adds one range; false with the reason in why when range_text is no address or prefix length.
    bool add(std::string_view range_text, std::string* why);
    bool empty() const { return ranges_.empty(); }
    bool trusts(std::string_view address) const;

    // The client's address: the peer itself unless the peer is trusted; then the right-most address of
    // the X-Forwarded-For chain that is not itself a trusted proxy (the left-most when all are trusted).
    // An entry that is no address ends the walk: the last trusted hop then counts as the client.
    std::string client(const std::string& peer, std::string_view forwarded_for) const;

private:
    struct Range {
        unsigned char bytes[16];  // IPv4 as IPv4-mapped IPv6
        int bits;                 // of the 128
    };
    std::vector<Range> ranges_;
};

}  // namespace vexmoor::scores
