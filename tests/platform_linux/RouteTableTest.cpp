// Which interfaces count as a LAN on Linux, and which routes of a routing table dump are its default routes: over
// messages built as the kernel sends them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <libmnl/libmnl.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>

#include <optional>
#include <vector>

#include "platform/linux/LinkKind.h"
#include "platform/linux/RouteTable.h"

using platform::net::LinkKind;
using platform::sys::DefaultRoutesIn;
using platform::sys::LinkKindOf;

namespace {

// The defaults describe an IPv4 unicast default route (prefix length 0) in the main table, going
// out of interface 2. Each case changes only the field it tests.
struct RouteFields {
    unsigned char Family = AF_INET;
    unsigned char DestinationLength = 0;
    unsigned char Table = RT_TABLE_MAIN;
    unsigned char Type = RTN_UNICAST;
    // Left as nullopt, RTA_TABLE is not added, so rtm_table alone names the table.
    std::optional<std::uint32_t> TableAttribute;  // RTA_TABLE, as the kernel adds for every table
    std::optional<std::uint32_t> Oif = 2;
    std::optional<std::uint32_t> Priority;
    const char* Gateway = nullptr;
    // Read only when DestinationLength is not zero; a default route carries no RTA_DST.
    const char* Destination = "198.18.60.0";  // RTA_DST, for a route with a prefix
};

// A dump reply: the routes one after another, as one recv returns them.
std::vector<char> Dump(const std::vector<RouteFields>& routes, std::uint16_t messageType = RTM_NEWROUTE)
{
    // Each route is built in its own scratch buffer of MNL_SOCKET_BUFFER_SIZE, then only its
    // nlmsg_len bytes are appended, so the messages sit back to back like a real dump.
    std::vector<char> buffer;
    for (const auto& fields : routes) {
        std::vector<char> one(MNL_SOCKET_BUFFER_SIZE);
        nlmsghdr* message = mnl_nlmsg_put_header(one.data());
        // A parameter so a test can build RTM_DELROUTE messages, which must yield nothing.
        message->nlmsg_type = messageType;
        message->nlmsg_flags = NLM_F_MULTI;
        auto* route = static_cast<rtmsg*>(mnl_nlmsg_put_extra_header(message, sizeof(rtmsg)));
        route->rtm_family = fields.Family;
        route->rtm_dst_len = fields.DestinationLength;
        route->rtm_table = fields.Table;
        route->rtm_type = fields.Type;
        // Protocol and scope are fixed, because no case depends on them.
        route->rtm_protocol = RTPROT_BOOT;
        route->rtm_scope = RT_SCOPE_UNIVERSE;
        if (fields.TableAttribute)
            mnl_attr_put_u32(message, RTA_TABLE, *fields.TableAttribute);
        if (fields.DestinationLength != 0)
            mnl_attr_put_u32(message, RTA_DST, inet_addr(fields.Destination));
        if (fields.Oif)
            mnl_attr_put_u32(message, RTA_OIF, *fields.Oif);
        if (fields.Priority)
            mnl_attr_put_u32(message, RTA_PRIORITY, *fields.Priority);
        if (fields.Gateway)
            mnl_attr_put_u32(message, RTA_GATEWAY, inet_addr(fields.Gateway));
        // libmnl keeps nlmsg_len aligned as attributes are added, so the next message in the
        // buffer starts on an aligned header.
        buffer.insert(buffer.end(), one.data(), one.data() + message->nlmsg_len);
    }
    return buffer;
}

}  // namespace

// Ethernet needs ARPHRD_ETHER with IFF_BROADCAST and without IFF_POINTOPOINT. Wireless turns the
// same flags into WiFi. IFF_MULTICAST makes no difference (the bridge case), and an unknown
// hardware type gives Other, not Tunnel.
TEST(LinkKind, OnlyBroadcastEthernetIsALan)
{
    const struct {
        const char* What;
        unsigned Type;
        unsigned Flags;
        bool Wireless;
        LinkKind Kind;
    } cases[] = {
        {"wired Ethernet", ARPHRD_ETHER, IFF_UP | IFF_BROADCAST | IFF_MULTICAST, false, LinkKind::Ethernet},
        {"a bridge, veth or TAP device", ARPHRD_ETHER, IFF_UP | IFF_BROADCAST, false, LinkKind::Ethernet},
        {"Wi-Fi", ARPHRD_ETHER, IFF_UP | IFF_BROADCAST | IFF_MULTICAST, true, LinkKind::WiFi},
        {"a tun device (WireGuard, OpenVPN)", ARPHRD_NONE, IFF_UP | IFF_POINTOPOINT | IFF_NOARP, false,
         LinkKind::Tunnel},
        {"a tun device that does not say point-to-point", ARPHRD_NONE, IFF_UP, false, LinkKind::Tunnel},
        {"PPP", ARPHRD_PPP, IFF_UP | IFF_POINTOPOINT, false, LinkKind::Tunnel},
        {"an Ethernet-framed point-to-point link", ARPHRD_ETHER, IFF_UP | IFF_POINTOPOINT, false, LinkKind::Tunnel},
        {"an Ethernet-framed point-to-point link that says broadcast", ARPHRD_ETHER,
         IFF_UP | IFF_BROADCAST | IFF_POINTOPOINT, false, LinkKind::Tunnel},
        {"Ethernet without broadcast", ARPHRD_ETHER, IFF_UP, false, LinkKind::Tunnel},
        {"IP-in-IP", ARPHRD_TUNNEL, IFF_UP | IFF_NOARP, false, LinkKind::Tunnel},
        {"GRE", ARPHRD_IPGRE, IFF_UP, false, LinkKind::Tunnel},
        {"6in4", ARPHRD_SIT, IFF_UP, false, LinkKind::Tunnel},
        {"InfiniBand", ARPHRD_INFINIBAND, IFF_UP | IFF_BROADCAST, false, LinkKind::Other},
        {"no link entry", ARPHRD_VOID, IFF_UP | IFF_BROADCAST, false, LinkKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkKindOf(c.Type, c.Flags, c.Wireless), c.Kind) << c.What;
}

// A link counts as up only with both IFF_UP and IFF_RUNNING set.
TEST(LinkKind, AnAdapterWithItsCableOutIsNotUp)
{
    EXPECT_TRUE(platform::sys::LinkIsUp(IFF_UP | IFF_RUNNING | IFF_BROADCAST));
    EXPECT_FALSE(platform::sys::LinkIsUp(IFF_UP | IFF_BROADCAST));  // no carrier: the cable is out
    EXPECT_FALSE(platform::sys::LinkIsUp(IFF_RUNNING));             // switched off
}

// Each dump holds one route, so kept means exactly one route comes back.
TEST(RouteTable, OnlyTheMainTablesUnicastDefaultRoutesCount)
{
    const struct {
        const char* What;
        RouteFields Route;
        bool Kept;
    } cases[] = {
        {"a default route through a gateway", {.Priority = 100, .Gateway = "198.18.60.1"}, true},
        {"a tunnel's default route onto the link", {.Oif = 5}, true},
        {"the main table named in RTA_TABLE", {.Table = RT_TABLE_UNSPEC, .TableAttribute = RT_TABLE_MAIN}, true},
        {"a prefix route", {.DestinationLength = 24}, false},
        // OpenVPN's redirect-gateway def1: two halves that beat the default route without replacing it.
        {"OpenVPN's half route 0.0.0.0/1",
         {.DestinationLength = 1, .Gateway = "198.18.80.1", .Destination = "0.0.0.0"}, false},
        {"OpenVPN's half route 128.0.0.0/1",
         {.DestinationLength = 1, .Gateway = "198.18.80.1", .Destination = "128.0.0.0"}, false},
        {"another family", {.Family = AF_INET6}, false},
        {"the local table", {.Table = RT_TABLE_LOCAL}, false},
        {"a policy table (wg-quick's)", {.Table = RT_TABLE_UNSPEC, .TableAttribute = 51820}, false},
        {"RTA_TABLE beats rtm_table", {.TableAttribute = 51820}, false},
        {"an unreachable default route", {.Type = RTN_UNREACHABLE}, false},
        {"a blackhole default route", {.Type = RTN_BLACKHOLE}, false},
        {"no output interface (multipath)", {.Oif = std::nullopt}, false},
    };
    // SCOPED_TRACE labels every failure in the loop with the case's description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto dump = Dump({c.Route});
        EXPECT_EQ(DefaultRoutesIn(dump.data(), dump.size()).size(), c.Kept ? 1u : 0u);
    }
}

TEST(RouteTable, EachDefaultRouteKeepsItsInterfaceMetricAndGateway)
{
    // Routes come back in dump order, with the prefix route and the local-table route dropped
    // between them.
    const auto dump = Dump({{.DestinationLength = 24},
                            {.Oif = 7, .Priority = 50},
                            {.Table = RT_TABLE_LOCAL},
                            {.Oif = 2, .Priority = 100, .Gateway = "198.18.60.1"}});
    const auto routes = DefaultRoutesIn(dump.data(), dump.size());
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].InterfaceIndex, 7u);
    EXPECT_EQ(routes[0].Metric, 50u);
    // Without RTA_GATEWAY the gateway is 0, which marks a route onto the link; Metric comes from
    // RTA_PRIORITY.
    EXPECT_EQ(routes[0].Gateway, 0u);
    EXPECT_EQ(routes[1].InterfaceIndex, 2u);
    EXPECT_EQ(routes[1].Metric, 100u);
    EXPECT_EQ(routes[1].Gateway, inet_addr("198.18.60.1"));

    // Deleted routes, a cut message and a buffer too short for a header give nothing, and read nothing beyond.
    const auto deleted = Dump({{.Priority = 1}}, RTM_DELROUTE);
    // The route would otherwise count, so only the RTM_DELROUTE type removes it.
    EXPECT_TRUE(DefaultRoutesIn(deleted.data(), deleted.size()).empty());
    // Ten bytes are fewer than a 16-byte nlmsghdr, so no message is read.
    EXPECT_TRUE(DefaultRoutesIn(dump.data(), 10).empty());
    const auto one = Dump({{.Oif = 7}});
    // Cutting off the last 4 bytes leaves nlmsg_len claiming more than the buffer holds, and the
    // message is rejected instead of read past the end.
    EXPECT_TRUE(DefaultRoutesIn(one.data(), one.size() - 4).empty());
}
