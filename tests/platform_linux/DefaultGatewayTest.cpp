// The default route's gateway and the data folder on Linux, from the tables /proc shows and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/DefaultGateway.h"
#include "platform/linux/HomeFolder.h"

namespace {

using platform::net::InterfaceInfo;

const char* ArpHeader = "IP address       HW type     Flags       HW address            Mask     Device\n";

InterfaceInfo Interface(const char* name, std::uint32_t address, platform::net::LinkKind kind)
{
    InterfaceInfo info;
    info.Name = name;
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
    const platform::net::InterfaceList interfaces = {Interface("tun0", 0x0200080A, LinkKind::Tunnel),
                                                     Interface("eth0", Lan(7), LinkKind::Ethernet)};
    const platform::net::RouteList routes = {{"tun0", 50, 0}, {"eth0", 100, Lan(1)}, {"eth0", 600, Lan(254)}};

    struct Case {
        const char* what;
        std::string arp;
        std::optional<std::string> mac;
    };
    const Case cases[] = {
        {"complete entry", "192.168.1.1      0x1         0x2         00:1a:2b:00:00:01     *        eth0\n",
         "00:1A:2B:00:00:01"},
        {"incomplete entry", "192.168.1.1      0x1         0x0         00:00:00:00:00:00     *        eth0\n",
         std::nullopt},
        {"the same address on another link", "192.168.1.1      0x1         0x2         00:1a:2b:00:00:09     *  tun0\n",
         std::nullopt},
        {"no entry", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto route = platform::sys::DefaultRouteOf(interfaces, routes, ArpHeader + c.arp);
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
    EXPECT_FALSE(platform::sys::DefaultRouteOf(interfaces, {{"eth0", 100, 0}}, ArpHeader));
    EXPECT_FALSE(platform::sys::DefaultRouteOf({interfaces[0]}, {{"tun0", 50, 0}}, ArpHeader));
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
