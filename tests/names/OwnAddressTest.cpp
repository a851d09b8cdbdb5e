// Which address a lookup of this machine's own name gives: the sweep's /24 must be the LAN's, whatever the resolver says.
#include <gtest/gtest.h>

#include "platform/net/InetAddr.h"
#include "platform/net/OwnAddress.h"

using platform::net::ChooseAddress;
using platform::net::InterfaceInfo;
using platform::net::InterfaceList;
using platform::net::IsOwnName;

namespace {

InterfaceInfo Interface(const char* name, const char* address, bool up = true, bool loopback = false)
{
    InterfaceInfo info;
    info.Name = name;
    info.Address = platform::net::InetAddr(address);
    info.Netmask = platform::net::InetAddr(loopback ? "255.0.0.0" : "255.255.255.0");
    info.Up = up;
    info.Loopback = loopback;
    return info;
}

std::optional<std::uint32_t> Address(const char* text)
{
    return platform::net::InetAddr(text);
}

const InterfaceInfo Lo = Interface("lo", "127.0.0.1", true, true);
const InterfaceInfo Eth = Interface("eth0", "198.18.60.10");
const InterfaceInfo Wlan = Interface("wlan0", "198.18.70.10");
const InterfaceInfo Down = Interface("eth1", "198.18.80.10", false);

}  // namespace

TEST(OwnAddress, TheOwnNameAlwaysGivesAnAddressOnAnUpLocalInterface)
{
    struct Case {
        const char* what;
        std::optional<std::uint32_t> resolved;
        bool ownName;
        InterfaceList interfaces;
        std::optional<std::string> route;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"own name on the LAN interface kept", Address("198.18.60.10"), true, {Lo, Eth}, "eth0",
         Address("198.18.60.10")},
        {"own name on a second interface kept, not the route's", Address("198.18.70.10"), true, {Lo, Eth, Wlan},
         "eth0", Address("198.18.70.10")},
        {"Debian's 127.0.1.1 replaced by the route's interface", Address("127.0.1.1"), true, {Lo, Wlan, Eth}, "eth0",
         Address("198.18.60.10")},
        {"no answer: the route's interface", std::nullopt, true, {Lo, Eth}, "eth0", Address("198.18.60.10")},
        {"a foreign answer from a LAN DNS server replaced", Address("198.19.129.77"), true, {Lo, Eth}, "eth0",
         Address("198.18.60.10")},
        {"an answer on our subnet but not our address replaced", Address("198.18.60.99"), true, {Lo, Eth}, "eth0",
         Address("198.18.60.10")},
        {"our address on a down interface replaced", Address("198.18.80.10"), true, {Lo, Down, Eth}, "eth0",
         Address("198.18.60.10")},
        {"the loopback interface's own address replaced", Address("127.0.0.1"), true, {Lo, Eth}, "eth0",
         Address("198.18.60.10")},
        {"no default route: the first up non-loopback interface", Address("198.19.129.77"), true,
         {Lo, Down, Wlan, Eth}, std::nullopt, Address("198.18.70.10")},
        {"route through a down interface: the first up one", std::nullopt, true, {Lo, Down, Eth}, "eth1",
         Address("198.18.60.10")},
        {"route through loopback is no LAN", std::nullopt, true, {Lo, Eth}, "lo", Address("198.18.60.10")},
        {"only loopback up: no address, so no sweep", Address("127.0.1.1"), true, {Lo, Down}, "eth1", std::nullopt},
        {"only loopback up and a foreign answer: still none", Address("198.19.129.77"), true, {Lo}, std::nullopt,
         std::nullopt},
        {"another name's answer stands, even off the LAN", Address("198.19.129.77"), false, {Lo, Eth}, "eth0",
         Address("198.19.129.77")},
        {"another name's loopback answer stands", Address("127.0.0.1"), false, {Lo, Eth}, "eth0",
         Address("127.0.0.1")},
        {"another name without an answer has none", std::nullopt, false, {Lo, Eth}, "eth0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAddress(c.resolved, c.ownName, c.interfaces, c.route), c.expected) << c.what;
}

TEST(OwnAddress, TheOwnNameIsRecognisedBareOrQualifiedInAnyCase)
{
    struct Case {
        const char* name;
        const char* own;
        bool expected;
    };
    const Case cases[] = {
        {"escritorio", "escritorio", true},
        {"ESCRITORIO", "escritorio", true},
        {"escritorio.casa", "escritorio", true},
        {"escritorio", "Escritorio.casa", true},
        {"escritorio.casa", "escritorio.casa", true},
        {"escritorio2", "escritorio", false},
        {"servidor.casa", "escritorio", false},
        {"escritorio", "", false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOwnName(c.name, c.own), c.expected) << c.name << " / " << c.own;
}
