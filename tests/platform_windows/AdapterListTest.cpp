// The interface list GetAdaptersAddresses gives, and the own address the sweep starts from, chosen over it.
#include <gtest/gtest.h>

#include "platform/net/OwnAddress.h"
#include "platform/windows/AdapterList.h"
#include "tests/platform_windows/Addresses.h"

using platform::win::AdapterRecord;
using platform::win::DefaultRouteAdapter;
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

TEST(AdapterList, TheDefaultRouteLeavesByTheLowestMetricWithAGateway)
{
    AdapterRecord downWithGateway = Ethernet("{down}", 4, "198.18.80.10", "198.18.80.1", 1);
    downWithGateway.OperUp = false;
    AdapterRecord loopbackWithGateway = Loopback();
    loopbackWithGateway.Gateways = {Ip("127.0.0.2")};
    loopbackWithGateway.Ipv4Metric = 1;
    AdapterRecord zeroGateway = Ethernet("{zero}", 5, "198.18.81.10", "0.0.0.0", 1);
    AdapterRecord noAddress = Ethernet("{noaddress}", 6, "198.18.82.10", "198.18.82.1", 1);
    noAddress.Unicast.clear();
    const AdapterRecord wifi = Ethernet("{wifi}", 7, "198.18.70.10", "198.18.70.1", 50);
    const AdapterRecord wired = Ethernet("{wired}", 8, "198.18.60.10", "198.18.60.1", 25);
    const AdapterRecord noGateway = Ethernet("{lab}", 9, "198.18.90.10", nullptr, 5);

    EXPECT_EQ(DefaultRouteAdapter({Loopback(), wifi, wired, noGateway}), "{wired}");
    EXPECT_EQ(DefaultRouteAdapter({wired, wifi}), "{wired}");
    EXPECT_EQ(DefaultRouteAdapter({downWithGateway, loopbackWithGateway, zeroGateway, noAddress, wifi}), "{wifi}");
    EXPECT_EQ(DefaultRouteAdapter({Loopback(), noGateway}), std::nullopt);
    EXPECT_EQ(DefaultRouteAdapter({}), std::nullopt);
}

TEST(AdapterList, TheOwnNameGivesTheDefaultRoutesAdapterAddress)
{
    // What the sweep starts from when the resolver answers the own name with loopback, another host or nothing.
    const std::vector<AdapterRecord> adapters = {Loopback(), Ethernet("{lab}", 9, "198.18.90.10", nullptr, 5),
                                                 Ethernet("{wired}", 8, "198.18.60.10", "198.18.60.1", 25)};
    const auto interfaces = InterfacesOf(adapters);
    const auto route = DefaultRouteAdapter(adapters);
    for (const auto& resolved : {std::optional<std::uint32_t>(Ip("127.0.0.1")),
                                 std::optional<std::uint32_t>(Ip("203.0.113.7")), std::optional<std::uint32_t>()}) {
        EXPECT_EQ(platform::net::ChooseAddress(resolved, true, interfaces, route), Ip("198.18.60.10"));
    }
    // An answer that is one of ours stands, even off the default route.
    EXPECT_EQ(platform::net::ChooseAddress(Ip("198.18.90.10"), true, interfaces, route), Ip("198.18.90.10"));
}
