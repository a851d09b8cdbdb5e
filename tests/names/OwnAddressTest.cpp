// Which address a lookup of this machine's own name gives: the sweep's /24 must be the LAN's, whatever the resolver says.
#include <gtest/gtest.h>

#include "platform/net/InetAddr.h"
#include "platform/net/LanGateway.h"
#include "platform/net/OwnAddress.h"

using platform::net::ChooseAddress;
using platform::net::DefaultRoute;
using platform::net::InterfaceInfo;
using platform::net::InterfaceList;
using platform::net::IsOwnName;
using platform::net::LinkKind;
using platform::net::RouteList;

namespace {

// Tests how ChooseAddress picks the address whose /24 gets swept, from the resolver's answers, a
// flag saying whether the looked-up name is this machine's own, the interface list and the default
// routes. They also test how GatewayOfLan picks the LAN's router, how LinkLabel and LinkLabelOf
// name an adapter, and how IsOwnName matches host names. Ip, Interface and Route build the
// fixtures. The shared adapter constants sit in distinct 198.18.x.0/24 subnets, so the third octet
// of a result shows which adapter won. Each table-driven test runs every case and tags any failure
// with the case's description.
std::uint32_t Ip(const char* text)
{
    return platform::net::InetAddr(text);
}

// Every non-loopback adapter gets a /24 mask and loopback gets /8. Loopback's kind is forced to
// Other whatever kind is passed, so a loopback entry never counts as a LAN link by its kind.
InterfaceInfo Interface(const char* name, const char* address, LinkKind kind = LinkKind::Ethernet, bool up = true,
                        bool loopback = false)
{
    InterfaceInfo info;
    info.Name = name;
    info.Address = Ip(address);
    info.Netmask = Ip(loopback ? "255.0.0.0" : "255.255.255.0");
    info.Up = up;
    info.Loopback = loopback;
    info.Kind = loopback ? LinkKind::Other : kind;
    return info;
}

// Fields are interface name, metric and gateway, in that order. A null gateway becomes 0, which is
// how the tunnel routes below say they have no router.
DefaultRoute Route(const char* interface, std::uint32_t metric, const char* gateway = nullptr)
{
    return {interface, metric, gateway ? Ip(gateway) : 0};
}

// A desktop as administrators have them: the LAN, and beside it the adapters virtualisation and VPN clients add.
const InterfaceInfo Lo = Interface("lo", "127.0.0.1", LinkKind::Other, true, true);
const InterfaceInfo Eth = Interface("eth0", "198.18.60.10");
const InterfaceInfo Wlan = Interface("wlan0", "198.18.62.10", LinkKind::WiFi);
const InterfaceInfo HostOnly = Interface("vboxnet0", "198.18.70.1");  // a host-only switch: Ethernet to the OS
const InterfaceInfo Tun = Interface("tun0", "198.18.80.2", LinkKind::Tunnel);
const InterfaceInfo Odd = Interface("ib0", "198.18.82.10", LinkKind::Other);
// Down is the only adapter built with up=false, and it is Ethernet like Eth. Cases using it
// therefore test the Up flag, not the link kind.
const InterfaceInfo Down = Interface("eth1", "198.18.81.10", LinkKind::Ethernet, false);

using Answers = std::vector<std::uint32_t>;

}  // namespace

TEST(OwnAddress, TheOwnNameGivesTheLanTheUserMeans)
{
    // An expected value of nullopt means no address at all, so the caller sweeps nothing.
    struct Case {
        const char* what;
        Answers resolved;  // the resolver's answers for the own name, in its order
        InterfaceList interfaces;
        RouteList routes;
        std::optional<std::uint32_t> expected;
    };
    // The cases run from a single adapter, through competing default routes, to setups with no
    // router, then with no LAN link, then with only loopback up. In the last group no fallback may
    // reach loopback or a down adapter, even when the resolver names one.
    const Case cases[] = {
        // One adapter: as it always was.
        {"one adapter, the name on it", {Ip("198.18.60.10")}, {Lo, Eth}, {Route("eth0", 100, "198.18.60.1")},
         Ip("198.18.60.10")},
        {"one adapter, Debian's 127.0.1.1", {Ip("127.0.1.1")}, {Lo, Eth}, {Route("eth0", 100, "198.18.60.1")},
         Ip("198.18.60.10")},
        {"one adapter, no answer", {}, {Lo, Eth}, {Route("eth0", 100, "198.18.60.1")}, Ip("198.18.60.10")},
        {"one adapter, a LAN DNS server's foreign answer", {Ip("198.19.129.77")}, {Lo, Eth},
         {Route("eth0", 100, "198.18.60.1")}, Ip("198.18.60.10")},
        // Virtual switches and VPNs beside the LAN.
        {"a host-only switch first in the name's answer", {Ip("198.18.70.1"), Ip("198.18.60.10")},
         {Lo, HostOnly, Eth}, {Route("eth0", 100, "198.18.60.1")}, Ip("198.18.60.10")},
        {"a full-tunnel VPN with a lower metric", {Ip("198.18.80.2"), Ip("198.18.60.10")}, {Lo, Tun, Eth},
         {Route("tun0", 50), Route("eth0", 100, "198.18.60.1")}, Ip("198.18.60.10")},
        {"a full-tunnel VPN and a host-only switch, the name on neither LAN address", {Ip("198.18.70.1")},
         {Lo, Tun, HostOnly, Eth}, {Route("tun0", 0), Route("eth0", 600, "198.18.60.1")}, Ip("198.18.60.10")},
        {"Wi-Fi and Ethernet with gateways: the lower metric", {Ip("198.18.60.10"), Ip("198.18.62.10")},
         {Lo, Eth, Wlan}, {Route("eth0", 600, "198.18.60.1"), Route("wlan0", 100, "198.18.62.1")},
         Ip("198.18.62.10")},
        {"equal metrics: the OS's first route", {}, {Lo, Wlan, Eth},
         {Route("eth0", 100, "198.18.60.1"), Route("wlan0", 100, "198.18.62.1")}, Ip("198.18.60.10")},
        {"a default route through a down adapter is no LAN", {Ip("198.18.81.10")}, {Lo, Down, Eth},
         {Route("eth1", 10, "198.18.81.1"), Route("eth0", 100, "198.18.60.1")}, Ip("198.18.60.10")},
        {"a default route through a link of unknown kind is no LAN", {}, {Lo, Odd, Eth},
         {Route("ib0", 10, "198.18.82.1"), Route("eth0", 100, "198.18.60.1")}, Ip("198.18.60.10")},
        // An on-link gateway off the adapter's /24 (a /16 LAN): the route still names the LAN, not the switch.
        {"a gateway off the LAN adapter's subnet, a host-only switch first in the name's answer",
         {Ip("198.18.70.1"), Ip("198.18.60.10")}, {Lo, HostOnly, Eth}, {Route("eth0", 100, "198.18.0.1")},
         Ip("198.18.60.10")},
        // Without a router.
        {"an isolated LAN: the name's first address on a LAN link", {Ip("127.0.1.1"), Ip("198.18.70.1"),
         Ip("198.18.60.10")}, {Lo, Eth, HostOnly}, {}, Ip("198.18.70.1")},
        {"an isolated LAN beside a full-tunnel VPN: the name's LAN address", {Ip("198.18.80.2"), Ip("198.18.60.10")},
         {Lo, Tun, Eth}, {Route("tun0", 0)}, Ip("198.18.60.10")},
        {"an isolated LAN, the name nowhere: the first up adapter", {Ip("127.0.1.1")}, {Lo, Down, Eth, HostOnly}, {},
         Ip("198.18.60.10")},
        // No LAN link at all.
        {"only a VPN: its address, as the name says", {Ip("198.18.80.2")}, {Lo, Tun}, {Route("tun0", 0)},
         Ip("198.18.80.2")},
        {"only a VPN and no answer: the route's adapter", {}, {Lo, Tun}, {Route("tun0", 0)}, Ip("198.18.80.2")},
        {"a VPN and a link of unknown kind, no answer: the lowest metric route's adapter, not the first up", {},
         {Lo, Odd, Tun}, {Route("ib0", 20), Route("tun0", 10)}, Ip("198.18.80.2")},
        {"only loopback up: no address, so no sweep", {Ip("127.0.1.1")}, {Lo, Down}, {Route("eth1", 0, "198.18.81.1")},
         std::nullopt},
        {"only loopback up and a foreign answer: still none", {Ip("198.19.129.77")}, {Lo}, {}, std::nullopt},
        // The own name in the hosts file as 127.0.0.1, the cable out: no sweep of 127.0.0.1 to 127.0.0.255.
        {"the name is 127.0.0.1, the cable out", {Ip("127.0.0.1")}, {Lo, Down}, {}, std::nullopt},
        {"the name is the unplugged adapter's address", {Ip("198.18.81.10")}, {Lo, Down}, {}, std::nullopt},
    };
    // Every case passes true for the own-name flag. AnotherNamesFirstAnswerStands checks false,
    // where the answers are not second-guessed.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAddress(c.resolved, true, c.interfaces, c.routes), c.expected) << c.what;
}

TEST(OwnAddress, AnAdapterWithTwoAddressesGivesTheOneItsGatewayIsOn)
{
    // This copy keeps Eth's name "eth0" and changes only the address, so one adapter appears twice
    // with two subnets. Its position in the list decides which address is the adapter's first.
    InterfaceInfo second = Eth;
    second.Address = Ip("198.18.64.10");
    EXPECT_EQ(ChooseAddress({}, true, {Lo, second, Eth}, {Route("eth0", 100, "198.18.60.1")}), Ip("198.18.60.10"));
    EXPECT_EQ(ChooseAddress({}, true, {Lo, Eth, second}, {Route("eth0", 100, "198.18.64.1")}), Ip("198.18.64.10"));
    // A gateway on neither subnet: the adapter's first address.
    EXPECT_EQ(ChooseAddress({}, true, {Lo, second, Eth}, {Route("eth0", 100, "198.18.99.1")}), Ip("198.18.64.10"));
}

// The router that keys the LAN in the memory: the lowest metric among the LAN adapter's own default routes, in
// whatever order the OS lists them, and an on-link one off the adapter's /24 as well.
TEST(OwnAddress, TheLansGatewayIsTheLowestMetricRouteOfItsAdapter)
{
    // Gateway holds the router expected for the LAN adapter. The interface list is the same in
    // every case.
    const struct {
        const char* What;
        RouteList Routes;
        std::uint32_t Gateway;
    } cases[] = {
        {"two routes, the lower metric listed last", {Route("eth0", 600, "198.18.60.254"), Route("eth0", 100, "198.18.60.1")},
         Ip("198.18.60.1")},
        {"two routes, the lower metric listed first", {Route("eth0", 100, "198.18.60.1"), Route("eth0", 600, "198.18.60.254")},
         Ip("198.18.60.1")},
        {"a VPN's lower metric is not the LAN's", {Route("tun0", 5), Route("eth0", 600, "198.18.60.254")},
         Ip("198.18.60.254")},
        {"an on-link gateway off the adapter's /24", {Route("eth0", 100, "198.18.0.1")}, Ip("198.18.0.1")},
    };
    for (const auto& c : cases) {
        // Tun and HostOnly stay in the list so that a tunnel route with a lower metric must be
        // skipped: only eth0's own routes count.
        const auto lan = platform::net::GatewayOfLan({Lo, Tun, HostOnly, Eth}, c.Routes);
        ASSERT_TRUE(lan) << c.What;
        // The LAN entry must be Eth even when the router, as in the last case, lies outside Eth's
        // /24.
        EXPECT_EQ(lan->Lan.Address, Eth.Address) << c.What;
        EXPECT_EQ(lan->Gateway, c.Gateway) << c.What;
    }
}

// With the own-name flag false, the first answer is returned as it stands, even loopback or an
// address on no adapter. No answer gives nullopt instead of falling back to an adapter.
TEST(OwnAddress, AnotherNamesFirstAnswerStands)
{
    const RouteList routes = {Route("eth0", 100, "198.18.60.1")};
    EXPECT_EQ(ChooseAddress({Ip("198.19.129.77"), Ip("198.18.60.10")}, false, {Lo, Eth}, routes), Ip("198.19.129.77"));
    EXPECT_EQ(ChooseAddress({Ip("127.0.0.1")}, false, {Lo, Eth}, routes), Ip("127.0.0.1"));
    EXPECT_EQ(ChooseAddress({}, false, {Lo, Eth}, routes), std::nullopt);
}

TEST(OwnAddress, TheAdapterIsNamedAsTheUserKnowsIt)
{
    // The copy gets a FriendlyName that differs from its Name. The expected label is the
    // FriendlyName alone, while the adapters without one get a kind word followed by their Name.
    InterfaceInfo windows = Eth;
    windows.Name = "{4F1C3A6E-0000-4000-8000-000000000001}";
    windows.FriendlyName = "Ethernet 2";
    const struct {
        InterfaceInfo Info;
        const char* Label;
    } cases[] = {{windows, "Ethernet 2"}, {Eth, "Ethernet eth0"}, {Wlan, "Wi-Fi wlan0"},
                 {Tun, "T\xc3\xbanel tun0"}, {Odd, "ib0"}, {Lo, "Bucle local lo"}};
    // A link of kind Other, such as ib0, gets its bare name, and loopback gets a label of its own.
    for (const auto& c : cases)
        EXPECT_EQ(platform::net::LinkLabel(c.Info), c.Label);
    // LinkLabelOf finds the adapter by exact address. An address on no listed adapter, such as .11
    // on the next line, gives an empty string.
    EXPECT_EQ(platform::net::LinkLabelOf({Lo, Tun, Eth}, Ip("198.18.60.10")), "Ethernet eth0");
    EXPECT_EQ(platform::net::LinkLabelOf({Lo, Tun, Eth}, Ip("198.18.60.11")), "");
}

TEST(OwnAddress, TheOwnNameIsRecognisedBareOrQualifiedInAnyCase)
{
    struct Case {
        const char* name;
        const char* own;
        bool expected;
    };
    // The match ignores case, and either side may carry a domain suffix after the first label. A
    // longer label such as escritorio2 does not match, and an empty own name never matches, not
    // even an empty name.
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
