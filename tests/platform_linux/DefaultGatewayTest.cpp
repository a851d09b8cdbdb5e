// The default route's gateway and the data folder on Linux, from the kernel's tables and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/DefaultGateway.h"
#include "platform/linux/HomeFolder.h"
#include "tests/platform_linux/Neighbours.h"

namespace {

using platform::net::InterfaceInfo;
using namespace neighbour_test;

InterfaceInfo Interface(const char* name, unsigned index, std::uint32_t address, platform::net::LinkKind kind)
{
    InterfaceInfo info;
    info.Name = name;
    info.Index = index;
    info.Address = address;
    info.Netmask = 0x00FFFFFF;
    info.Up = true;
    info.Kind = kind;
    return info;
}

// 192.168.1.x in network order on a little-endian machine.
constexpr std::uint32_t Lan(std::uint32_t last) { return 0x0001A8C0u | (last << 24); }

// A full-tunnel VPN holds the lowest-metric default route; the LAN's router is still the one the sweep's LAN has.
TEST(DefaultGateway, IsTheLansRouterWithItsMacFromACompleteNeighbourEntryOnThatLink)
{
    using platform::net::LinkKind;
    const platform::net::InterfaceList interfaces = {Interface("tun0", 3, 0x0200080A, LinkKind::Tunnel),
                                                     Interface("eth0", 2, Lan(7), LinkKind::Ethernet)};
    const platform::net::RouteList routes = {{"tun0", 50, 0}, {"eth0", 100, Lan(1)}, {"eth0", 600, Lan(254)}};

    struct Case {
        const char* what;
        Bytes neighbours;
        std::optional<std::string> mac;
    };
    const Case cases[] = {
        {"complete entry", Dump({Entry(Lan(1), {0x00, 0x1a, 0x2b, 0x00, 0x00, 0x01}, NUD_REACHABLE, 2), Done()}),
         "00:1A:2B:00:00:01"},
        {"incomplete entry", Dump({Entry(Lan(1), {0, 0, 0, 0, 0, 0}, NUD_INCOMPLETE, 2), Done()}), std::nullopt},
        {"the same address on another link",
         Dump({Entry(Lan(1), {0x00, 0x1a, 0x2b, 0x00, 0x00, 0x09}, NUD_REACHABLE, 3), Done()}), std::nullopt},
        {"no entry", Dump({Done()}), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto route = platform::sys::DefaultRouteOf(interfaces, routes, c.neighbours);
        ASSERT_TRUE(route) << c.what;
        EXPECT_EQ(route->Gateway, Lan(1)) << c.what;
        EXPECT_EQ(route->LocalAddress, Lan(7)) << c.what;
        std::optional<std::string> mac;
        if (route->GatewayMac) {
            char text[18];
            const auto& m = *route->GatewayMac;
            std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
            mac = text;
        }
        EXPECT_EQ(mac, c.mac) << c.what;
    }

    // A LAN whose routes have no gateway, or no LAN link at all: no router to name.
    EXPECT_FALSE(platform::sys::DefaultRouteOf(interfaces, {{"eth0", 100, 0}}, Dump({Done()})));
    EXPECT_FALSE(platform::sys::DefaultRouteOf({interfaces[0]}, {{"tun0", 50, 0}}, Dump({Done()})));
}

TEST(DataHome, IsAnAbsoluteXdgDataHomeElseLocalShareInTheHomeFolder)
{
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = savedData ? std::optional<std::string>(savedData) : std::nullopt;
    const std::string home = platform::sys::HomeFolder();
    const std::string inHome = home + (home.back() == '/' ? "" : "/") + ".local/share";

    ::setenv("XDG_DATA_HOME", "/srv/datos", 1);
    EXPECT_EQ(platform::sys::DataHome(), "/srv/datos");
    ::setenv("XDG_DATA_HOME", "relativo/datos", 1);  // the base directory rules ignore a relative path
    EXPECT_EQ(platform::sys::DataHome(), inHome);
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(platform::sys::DataHome(), inHome);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::sys::DataHome(), inHome);

    if (saved)
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
}

}  // namespace
