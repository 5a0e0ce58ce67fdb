// address_prefix.h -- the network a client's address belongs to, as bans name it: an IPv4 address's /24, an
// IPv6 address's /64 (what one household or one machine usually holds).
#pragma once

#include <string>

namespace vexmoor::scores {

// "192.0.2.0/24" for 192.0.2.7 (and for ::ffff:192.0.2.7), "2001:db8:1:2::/64" for 2001:db8:1:2::9; text that
// is no address is returned as it is.
std::string address_prefix(const std::string& address);

}  // namespace vexmoor::scores
