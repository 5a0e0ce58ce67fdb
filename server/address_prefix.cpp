// address_prefix.cpp -- an address's network, read and written with inet_pton and inet_ntop.
#include "server/address_prefix.h"

#include <arpa/inet.h>

#include <cstring>

namespace vexmoor::scores {

namespace {

// Names an address's network by clearing its host bits and appending the prefix length. Text is
// tried as IPv4, then as IPv6, whose mapped form rejoins the IPv4 path.
std::string ipv4_prefix(in_addr address)
{
    const std::uint32_t network = ntohl(address.s_addr) & 0xFFFFFF00u;
    address.s_addr = htonl(network);
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address, text, sizeof text);
    return std::string(text) + "/24";
}

}  // namespace

std::string address_prefix(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return ipv4_prefix(v4);
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        // Bytes 12 to 15 hold the IPv4 address in network order, as s_addr does. Without this
        // branch every mapped address would end up in ::/64.
        std::memcpy(&v4.s_addr, &v6.s6_addr[12], 4);
        return ipv4_prefix(v4);
    }
    std::memset(&v6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace vexmoor::scores
