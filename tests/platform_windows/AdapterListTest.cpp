// The interface list GetAdaptersAddresses gives, and the own address the sweep starts from, chosen over it.
#include <gtest/gtest.h>

#include "platform/net/LanGateway.h"
#include "platform/net/OwnAddress.h"
#include "platform/windows/AdapterList.h"
#include "tests/platform_windows/Addresses.h"

using platform::win::AdapterRecord;
using platform::win::DefaultRoutesOf;
using platform::win::ForwardRecord;
using platform::win::LinkKindOf;
using platform::net::LinkKind;
using platform::win::InterfacesOf;
using platform::win::NetmaskOf;
using windows_test::Ip;

namespace {

AdapterRecord Loopback()
{
    AdapterRecord adapter;
    adapter.Name = "{loopback}";
    adapter.IfIndex = 1;
    adapter.OperUp = true;
    adapter.Loopback = true;
    adapter.Unicast = {{Ip("127.0.0.1"), 8}};
    adapter.Ipv4Metric = 75;
    return adapter;
}

AdapterRecord Ethernet(const char* name, unsigned index, const char* address, const char* gateway, unsigned metric)
{
    AdapterRecord adapter;
    adapter.Name = name;
    adapter.IfIndex = index;
    adapter.OperUp = true;
    adapter.PhysicalAddress = {0x02, 0x00, 0x5E, 0x10, 0x00, static_cast<std::uint8_t>(index)};
    adapter.Unicast = {{Ip(address), 24}};
    if (gateway)
        adapter.Gateways = {Ip(gateway)};
    adapter.Ipv4Metric = metric;
    return adapter;
}

}  // namespace

TEST(AdapterList, PrefixLengthsAsNetmasks)
{
    const struct {
        unsigned Length;
        const char* Mask;
    } cases[] = {{0, "0.0.0.0"},       {8, "255.0.0.0"},         {16, "255.255.0.0"},
                 {24, "255.255.255.0"}, {25, "255.255.255.128"}, {30, "255.255.255.252"},
                 {32, "255.255.255.255"}, {33, "255.255.255.255"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Length);
        EXPECT_EQ(NetmaskOf(c.Length), Ip(c.Mask));
    }
}

TEST(AdapterList, OneEntryPerAddressWithWhatTheAdapterSays)
{
    AdapterRecord two = Ethernet("{two}", 7, "198.18.60.10", nullptr, 25);
    two.Unicast.push_back({Ip("198.18.61.10"), 16});
    AdapterRecord down = Ethernet("{down}", 8, "198.18.80.10", nullptr, 25);
    down.OperUp = false;
    down.NoMulticast = true;
    AdapterRecord tunnel = Ethernet("{tunnel}", 9, "198.18.90.10", nullptr, 25);
    tunnel.PhysicalAddress = {0, 0, 0, 0, 0, 0, 0, 0xE0};  // 8 bytes: no Ethernet address
    AdapterRecord zero = Ethernet("{zero}", 10, "198.18.91.10", nullptr, 25);
    zero.PhysicalAddress.assign(6, 0);
    AdapterRecord ipv6Only = Ethernet("{v6}", 11, "198.18.92.10", nullptr, 25);
    ipv6Only.Unicast.clear();

    const auto list = InterfacesOf({Loopback(), two, down, tunnel, zero, ipv6Only});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(list[0].Loopback);
    EXPECT_FALSE(list[0].Mac);
    EXPECT_EQ(list[0].Netmask, Ip("255.0.0.0"));
    EXPECT_EQ(list[1].Name, "{two}");
    EXPECT_EQ(list[1].Index, 7u);
    EXPECT_EQ(list[1].Address, Ip("198.18.60.10"));
    EXPECT_EQ(list[1].Netmask, Ip("255.255.255.0"));
    EXPECT_TRUE(list[1].Up);
    EXPECT_TRUE(list[1].Multicast);
    ASSERT_TRUE(list[1].Mac);
    EXPECT_EQ((*list[1].Mac)[5], 7);
    EXPECT_EQ(list[2].Name, "{two}");
    EXPECT_EQ(list[2].Address, Ip("198.18.61.10"));
    EXPECT_EQ(list[2].Netmask, Ip("255.255.0.0"));
    EXPECT_EQ(list[3].Name, "{down}");
    EXPECT_FALSE(list[3].Up);
    EXPECT_FALSE(list[3].Multicast);
    EXPECT_FALSE(list[4].Mac);  // the tunnel's 8 bytes
    EXPECT_FALSE(list[5].Mac);  // all zero
}

TEST(AdapterList, KindAndFriendlyNameCarriedToTheInterfaceList)
{
    const struct {
        unsigned IfType;
        unsigned TunnelType;
        LinkKind Kind;
    } cases[] = {
        {6, 0, LinkKind::Ethernet},   // wired, and Hyper-V's and VirtualBox's virtual switch adapters
        {71, 0, LinkKind::WiFi},
        {23, 0, LinkKind::Tunnel},    // PPP
        {53, 0, LinkKind::Tunnel},    // a VPN client's virtual adapter (WireGuard)
        {131, 0, LinkKind::Tunnel},   // IP tunnel
        {131, 14, LinkKind::Tunnel},  // Teredo
        {6, 11, LinkKind::Tunnel},    // an Ethernet-looking adapter that says it tunnels
        {1, 0, LinkKind::Other},
        {24, 0, LinkKind::Other},     // loopback, told by its own flag
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.IfType);
        EXPECT_EQ(LinkKindOf(c.IfType, c.TunnelType), c.Kind);
    }
    AdapterRecord wifi = Ethernet("{wifi}", 7, "198.18.62.10", nullptr, 25);
    wifi.IfType = 71;
    wifi.FriendlyName = "Wi-Fi";
    const auto list = InterfacesOf({wifi});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Kind, LinkKind::WiFi);
    EXPECT_EQ(list[0].FriendlyName, "Wi-Fi");
    EXPECT_EQ(platform::net::LinkLabel(list[0]), "Wi-Fi");
}

TEST(AdapterList, DefaultRoutesRankedByRouteAndInterfaceMetric)
{
    AdapterRecord down = Ethernet("{down}", 4, "198.18.80.10", "198.18.80.1", 1);
    down.OperUp = false;
    const AdapterRecord wired = Ethernet("{wired}", 8, "198.18.60.10", "198.18.60.1", 25);
    const AdapterRecord wifi = Ethernet("{wifi}", 7, "198.18.62.10", "198.18.62.1", 50);
    const std::vector<AdapterRecord> adapters = {Loopback(), down, wifi, wired};
    const std::vector<ForwardRecord> table = {
        {8, 0, 0, Ip("198.18.60.1"), 0},                        // wired: 0 + 25
        {7, 0, 0, Ip("198.18.62.1"), 256},                      // Wi-Fi: 256 + 50
        {8, Ip("198.18.60.0"), 24, 0, 256},                     // the LAN's own prefix: no default route
        {4, 0, 0, Ip("198.18.80.1"), 0},                        // a down adapter's
        {99, 0, 0, Ip("198.18.99.1"), 0},                       // an adapter gone since the list
    };
    const auto routes = DefaultRoutesOf(adapters, table);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].Interface, "{wired}");
    EXPECT_EQ(routes[0].Metric, 25u);
    EXPECT_EQ(routes[0].Gateway, Ip("198.18.60.1"));
    EXPECT_EQ(routes[1].Interface, "{wifi}");
    EXPECT_EQ(routes[1].Metric, 306u);

    // Without a table each up adapter's gateways stand in, at the interface metric; a zero gateway is none.
    AdapterRecord zero = Ethernet("{zero}", 5, "198.18.81.10", "0.0.0.0", 1);
    const auto fallback = DefaultRoutesOf({Loopback(), down, zero, wifi, wired}, std::nullopt);
    ASSERT_EQ(fallback.size(), 2u);
    EXPECT_EQ(fallback[0].Interface, "{wifi}");
    EXPECT_EQ(fallback[0].Metric, 50u);
    EXPECT_EQ(fallback[1].Interface, "{wired}");
}

// OpenVPN's TAP adapter is Ethernet to Windows, and its redirect-gateway def1 routes 0.0.0.0/1 and 128.0.0.0/1 with
// a low metric: no default route, so the LAN stays the wired adapter's and its router keys the memory.
TEST(AdapterList, OpenVpnsHalfRoutesOnATapAdapterAreNoDefaultRoutes)
{
    AdapterRecord tap = Ethernet("{tap}", 12, "198.18.80.2", nullptr, 1);
    tap.FriendlyName = "OpenVPN TAP-Windows6";
    const AdapterRecord wired = Ethernet("{wired}", 8, "198.18.60.10", "198.18.60.1", 25);
    const std::vector<AdapterRecord> adapters = {Loopback(), tap, wired};
    const std::vector<ForwardRecord> table = {
        {12, 0, 1, Ip("198.18.80.1"), 0},
        {12, Ip("128.0.0.0"), 1, Ip("198.18.80.1"), 0},
        {8, 0, 0, Ip("198.18.60.1"), 0},
    };
    const auto routes = DefaultRoutesOf(adapters, table);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].Interface, "{wired}");
    const auto interfaces = InterfacesOf(adapters);
    EXPECT_EQ(platform::net::ChooseAddress({Ip("198.18.80.2"), Ip("198.18.60.10")}, true, interfaces, routes),
              Ip("198.18.60.10"));
    const auto lan = platform::net::GatewayOfLan(interfaces, routes);
    ASSERT_TRUE(lan);
    EXPECT_EQ(lan->Gateway, Ip("198.18.60.1"));
}

TEST(AdapterList, TheOwnNameGivesTheLanOnRecordedDesktops)
{
    // Windows answers its own name with every adapter's address; the order below is as a desktop gave it.
    AdapterRecord defaultSwitch = Ethernet("{hyperv}", 30, "198.18.70.1", nullptr, 5000);
    defaultSwitch.FriendlyName = "vEthernet (Default Switch)";
    AdapterRecord wired = Ethernet("{wired}", 8, "198.18.60.10", "198.18.60.1", 25);
    wired.FriendlyName = "Ethernet";
    AdapterRecord wireguard = Ethernet("{wg}", 40, "198.18.80.2", nullptr, 5);
    wireguard.IfType = 53;
    wireguard.PhysicalAddress.clear();
    const std::vector<AdapterRecord> adapters = {Loopback(), defaultSwitch, wireguard, wired};
    const std::vector<ForwardRecord> table = {{40, 0, 0, 0, 0}, {8, 0, 0, Ip("198.18.60.1"), 0}};
    const auto interfaces = InterfacesOf(adapters);
    const auto routes = DefaultRoutesOf(adapters, table);
    const std::vector<std::uint32_t> answer = {Ip("198.18.70.1"), Ip("198.18.80.2"), Ip("198.18.60.10")};
    const auto chosen = platform::net::ChooseAddress(answer, true, interfaces, routes);
    EXPECT_EQ(chosen, Ip("198.18.60.10"));
    EXPECT_EQ(platform::net::LinkLabelOf(interfaces, *chosen), "Ethernet");
    // The same desktop on a LAN without a router: the switch is Ethernet too, and the name's first LAN address is
    // the switch's. Nothing tells the two apart then but the order Windows lists them in.
    const std::vector<ForwardRecord> vpnOnly = {{40, 0, 0, 0, 0}};
    const auto isolated = platform::net::ChooseAddress(answer, true, interfaces, DefaultRoutesOf(adapters, vpnOnly));
    EXPECT_EQ(isolated, Ip("198.18.70.1"));
}
