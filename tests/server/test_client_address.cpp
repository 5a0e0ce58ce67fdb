// test_client_address.cpp -- the prefixes the limits count (IPv4 /24, IPv6 /64, IPv4-mapped IPv6 as
// IPv4) and the client named by X-Forwarded-For through trusted proxies only.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include "server/client_address.h"

namespace vexmoor::scores {
namespace {

TEST(ClientAddressTest, CountsAnAddressByItsNetwork)
{
    const struct {
        const char* address;
        const char* prefix;
    } cases[] = {
        {"192.0.2.7", "192.0.2.0/24"},
        {"192.0.2.255", "192.0.2.0/24"},
        {"::ffff:192.0.2.9", "192.0.2.0/24"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"fe80::1", "fe80::/64"},
        {"not an address", ""},
        {"192.0.2", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(address_prefix(c.address), c.prefix) << c.address;
}

TEST(ClientAddressTest, TakesTheClientFromTrustedProxiesOnly)
{
    TrustedProxies proxies;
    std::string why;
    ASSERT_TRUE(proxies.add("10.0.0.1", &why)) << why;
    ASSERT_TRUE(proxies.add("172.16.0.0/12", &why)) << why;
    ASSERT_TRUE(proxies.add("2001:db8::/32", &why)) << why;
    const struct {
        const char* peer;
        const char* forwarded_for;
        const char* client;
    } cases[] = {
        {"198.51.100.4", "203.0.113.9", "198.51.100.4"},           // not a proxy: its header counts for nothing
        {"10.0.0.1", "203.0.113.9", "203.0.113.9"},                // the proxy names its client
        {"10.0.0.1", "1.2.3.4, 203.0.113.9", "203.0.113.9"},       // what the client itself wrote is left of it
        {"10.0.0.1", "203.0.113.9, 172.20.1.1", "203.0.113.9"},    // through two proxies
        {"10.0.0.1", "172.20.1.1,172.16.0.5", "172.20.1.1"},       // all trusted: the left-most
        {"10.0.0.1", "", "10.0.0.1"},                              // nothing named: the proxy
        {"10.0.0.1", "garbage, 203.0.113.9", "203.0.113.9"},
        {"10.0.0.1", "203.0.113.9, garbage", "10.0.0.1"},          // a hop it cannot read ends the walk
        {"2001:db8:5::1", "2001:db9::7", "2001:db9::7"},
        {"10.0.0.2", "203.0.113.9", "10.0.0.2"},                   // a neighbour of the proxy is not the proxy
    };
    for (const auto& c : cases)
        EXPECT_EQ(proxies.client(c.peer, c.forwarded_for), c.client) << c.peer << " / " << c.forwarded_for;
}

TEST(ClientAddressTest, RefusesRangesItCannotRead)
{
    for (const char* text : {"proxy.example", "10.0.0.0/", "10.0.0.0/33", "10.0.0.0/-1", "::1/129", "1.2.3.4/8x"}) {
        TrustedProxies proxies;
        std::string why;
        EXPECT_FALSE(proxies.add(text, &why)) << text;
        EXPECT_NE(why.find("--trusted-proxy"), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace vexmoor::scores
