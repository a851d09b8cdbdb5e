// The default route's gateway and the data folder on Linux, from the tables /proc shows and the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/linux/DefaultGateway.h"
#include "platform/linux/HomeFolder.h"

namespace {

using platform::net::InterfaceInfo;

const char* RouteHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const char* ArpHeader = "IP address       HW type     Flags       HW address            Mask     Device\n";

InterfaceInfo Interface(const char* name, std::uint32_t address)
{
    InterfaceInfo info;
    info.Name = name;
    info.Address = address;
    info.Up = true;
    return info;
}

// 192.168.1.x in network order as a little-endian machine reads /proc/net/route's words.
constexpr std::uint32_t Lan(std::uint32_t last) { return 0x0001A8C0u | (last << 24); }

TEST(DefaultGateway, IsTheDefaultRoutesGatewayWithItsMacFromACompleteNeighbourEntry)
{
    const std::string routes = std::string(RouteHeader) +
                               "virbr0\t00007AC0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                               "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                               "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
    const platform::net::InterfaceList interfaces = {Interface("virbr0", 0x017AA8C0), Interface("eth0", Lan(7))};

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
        {"the same address on another link", "192.168.1.1      0x1         0x2         00:1a:2b:00:00:09     *  virbr0\n",
         std::nullopt},
        {"no entry", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto route = platform::sys::DefaultRouteOf(routes, ArpHeader + c.arp, interfaces);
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
}

TEST(DefaultGateway, NoneWithoutADefaultRouteThroughAGateway)
{
    const std::string onLink = std::string(RouteHeader) + "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    EXPECT_FALSE(platform::sys::DefaultRouteOf(onLink, ArpHeader, {}));
    const std::string noGateway = std::string(RouteHeader) + "wg0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
    EXPECT_FALSE(platform::sys::DefaultRouteOf(noGateway, ArpHeader, {}));
    EXPECT_FALSE(platform::sys::DefaultRouteOf("", "", {}));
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
