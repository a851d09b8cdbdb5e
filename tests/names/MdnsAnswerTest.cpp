// Which datagrams count as answers to our mDNS questions, and what is taken from them.
#include <gtest/gtest.h>

#include "platform/net/InetAddr.h"
#include "platform/net/MdnsQuery.h"
#include "tests/names/Wire.h"

using namespace platform::net;
using names_test::Wire;

namespace {

// Builds one interface address; the defaults give an up, non-loopback, multicast interface, so
// each call spells out only the flag its case varies.
InterfaceInfo Address(const char* name, unsigned index, const char* address, const char* mask, bool up = true,
                      bool loopback = false, bool multicast = true)
{
    InterfaceInfo info;
    info.Name = name;
    info.Index = index;
    info.Address = InetAddr(address);
    info.Netmask = InetAddr(mask);
    info.Up = up;
    info.Loopback = loopback;
    info.Multicast = multicast;
    return info;
}

MdnsDatagram Datagram(const std::vector<std::uint8_t>& bytes, const char* source = "198.18.7.21",
                      std::uint16_t port = MdnsPort, unsigned arrival = 2)
{
    return {bytes, InetAddr(source), port, arrival};
}

}  // namespace

TEST(MdnsAnswer, QueriesGoOutOnceOnEveryUpMulticastInterface)
{
    // Loopback, down and non-multicast addresses are dropped, and addresses sharing an interface
    // index fold into one link, in the order the interfaces were given.
    const auto links = QueryLinks({
        Address("lo", 1, "127.0.0.1", "255.0.0.0", true, true),
        Address("veth0", 2, "198.18.7.10", "255.255.255.0"),
        Address("veth0", 2, "198.19.0.10", "255.255.0.0"),
        Address("down0", 3, "198.18.8.10", "255.255.255.0", false),
        Address("tun0", 4, "198.18.9.10", "255.255.255.0", true, false, false),
        Address("veth1", 5, "198.18.10.10", "255.255.255.0"),
    });
    // Six addresses leave two links: lo, down0 and tun0 fall out, and veth0's two subnets both
    // stay on the link with index 2.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].Index, 2u);
    EXPECT_EQ(links[0].Addresses.size(), 2u);
    EXPECT_EQ(links[1].Index, 5u);
}

TEST(MdnsAnswer, OnlyOnLinkResponderPortsCount)
{
    // Two subnets on one link, a /24 and a /16, so a source counts if it is a neighbour on either.
    const MdnsLink link{2, {Address("veth0", 2, "198.18.7.10", "255.255.255.0"),
                            Address("veth0", 2, "198.19.0.10", "255.255.0.0")}};
    struct Case {
        const char* what;
        MdnsDatagram datagram;
        bool counts;
        // The mDNS group also demands the source port 5353; the WS-Discovery group drops the port
        // rule but keeps the subnet and arrival-interface rules.
        LinkGroup group = MdnsGroup();
    };
    const Case cases[] = {
        {"neighbour", Datagram({}, "198.18.7.21"), true},
        {"neighbour on the second address's subnet", Datagram({}, "198.19.200.1"), true},
        {"off-link source", Datagram({}, "198.18.8.21"), false},
        {"routed from far away", Datagram({}, "203.0.113.5"), false},
        {"not from port 5353", Datagram({}, "198.18.7.21", 53), false},
        {"arrived on another interface", Datagram({}, "198.18.7.21", MdnsPort, 3), false},
        {"WS-Discovery answers come from any port", Datagram({}, "198.18.7.21", 40000), true, WsdLinkGroup()},
        {"but from the link all the same", Datagram({}, "198.18.8.21", 40000), false, WsdLinkGroup()},
        {"and on the interface they arrived on", Datagram({}, "198.18.7.21", 3702, 3), false, WsdLinkGroup()},
    };
    // FromGroupLink judges a datagram against one given link: arrival index, source subnet and,
    // for mDNS, source port must all match.
    for (const auto& c : cases)
        EXPECT_EQ(FromGroupLink(c.datagram, link, c.group), c.counts) << c.what;
}

// One socket asks on every link, so each answer is judged by the link it came in on: a source on one link's subnet
// that arrives on another, or on an interface no question went out on, does not count.
TEST(MdnsAnswer, EachAnswerIsJudgedByTheLinkItArrivedOn)
{
    // Two links on different subnets, so each source is a neighbour on exactly one of them.
    const std::vector<MdnsLink> links = {{2, {Address("veth0", 2, "198.18.7.10", "255.255.255.0")}},
                                         {5, {Address("veth1", 5, "198.18.10.10", "255.255.255.0")}}};
    const struct {
        const char* what;
        MdnsDatagram datagram;
        bool counts;
    } cases[] = {
        {"first link's neighbour on the first link", Datagram({}, "198.18.7.21", MdnsPort, 2), true},
        {"second link's neighbour on the second link", Datagram({}, "198.18.10.21", MdnsPort, 5), true},
        {"second link's subnet, arrived on the first", Datagram({}, "198.18.10.21", MdnsPort, 2), false},
        {"first link's subnet, arrived on the second", Datagram({}, "198.18.7.21", MdnsPort, 5), false},
        {"arrived on an interface no question went out on", Datagram({}, "198.18.7.21", MdnsPort, 9), false},
        {"arrival unknown", Datagram({}, "198.18.7.21", MdnsPort, 0), false},
        {"right link, wrong port", Datagram({}, "198.18.10.21", 53, 5), false},
    };
    // FromArrivalLink takes the link whose index equals the arrival interface and then applies the
    // group's checks to it; an arrival of 0 or an index with no link matches nothing.
    for (const auto& c : cases)
        EXPECT_EQ(FromArrivalLink(c.datagram, links, MdnsGroup()), c.counts) << c.what;
    // With an empty link list every datagram is refused, even one that would count on the first
    // link above.
    EXPECT_FALSE(FromArrivalLink(Datagram({}, "198.18.7.21", MdnsPort, 2), {}, MdnsGroup())) << "no links at all";
}

TEST(MdnsAnswer, OnlyResponsesWithOurIdCount)
{
    // The response and the query differ only in the response flag, so ResponseTo is seen refusing
    // on the flag alone.
    Wire response;
    response.Header(0x5151, true, 0, 1).Name({"alpha", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(7).U8(21);
    Wire query;
    query.Header(0x5151, false, 0, 1).Name({"alpha", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(7).U8(21);
    // A datagram counts only when its id matches the one given and it is flagged as a response;
    // three bytes cannot hold a DNS header and are refused.
    EXPECT_TRUE(ResponseTo(0x5151, Datagram(response.Bytes)));
    EXPECT_FALSE(ResponseTo(0x5152, Datagram(response.Bytes)));
    EXPECT_FALSE(ResponseTo(0x5151, Datagram(query.Bytes)));
    EXPECT_FALSE(ResponseTo(0x5151, Datagram({1, 2, 3})));
}

TEST(MdnsAnswer, TakesOnlyTheRecordForTheNameAsked)
{
    Wire w;
    // Four records of which only two concern alpha: one for beta, one for ALPHA of another type,
    // ALPHA's address, and the PTR for 198.18.7.21.
    w.Header(1, true, 0, 4);
    w.Name({"beta", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(7).U8(22);
    w.Name({"ALPHA", "local"}).Fixed(16, 1).U8(0);
    w.Name({"ALPHA", "local"}).Fixed(DnsTypeA, 4).U8(198).U8(18).U8(7).U8(21);
    w.Name({"21", "7", "18", "198", "in-addr", "arpa"}).Fixed(DnsTypePtr, 13).Name({"Alpha", "local"});
    const auto message = ParseMessage(w.Bytes.data(), w.Bytes.size());
    ASSERT_TRUE(message);
    // The owner name matches the asked name whatever its letters' case, and records of another
    // name or type are passed over, so ALPHA's A record is the one taken.
    EXPECT_EQ(AddressAnswer(*message, "alpha.local."), InetAddr("198.18.7.21"));
    EXPECT_FALSE(AddressAnswer(*message, "gamma.local."));
    // PointerAnswer finds the PTR by the reverse name built from the address; HostNameOf drops the
    // .local suffix and keeps the target's case, giving "Alpha".
    const auto pointer = PointerAnswer(*message, ReverseLookupName(InetAddr("198.18.7.21")));
    ASSERT_TRUE(pointer);
    EXPECT_EQ(HostNameOf(*pointer), "Alpha");
    EXPECT_FALSE(PointerAnswer(*message, ReverseLookupName(InetAddr("198.18.7.22"))));
}

// Only names a LAN machine can have under mDNS go out as questions: anything else would put a DNS name (or an
// address typed as text) on the link for every host to read, and wait out the timeout for nothing.
TEST(MdnsAnswer, OnlyBareAndDotLocalNamesAreAskedOnTheLink)
{
    // Bare single-label names and names under local, with or without the final dot and in any
    // case, are asked; empty, root, a lone ".local", other domains and dotted addresses are not.
    const struct {
        const char* name;
        bool asked;
    } cases[] = {
        {"portatil", true},
        {"PORTATIL", true},
        {"portatil.local", true},
        {"portatil.local.", true},
        {"Portatil.LOCAL", true},
        {"casa.portatil.local", true},
        {"", false},
        {".", false},
        {".local", false},
        {"servidor.casa", false},
        {"www.example.com.", false},
        {"portatil.notlocal", false},
        {"portatil.local.casa", false},
        {"198.18.60.42", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLinkLocalName(c.name), c.asked) << '"' << c.name << '"';
}

TEST(MdnsAnswer, ANeighbourIsAHostAddressOfTheLinksSubnet)
{
    // A /24, a point-to-point /31 and a single-address /32 on one link, to show how each prefix
    // length bounds its host addresses.
    const MdnsLink link{2, {Address("veth0", 2, "198.18.7.10", "255.255.255.0"),
                            Address("veth0", 2, "198.18.9.0", "255.255.255.254"),
                            Address("veth0", 2, "198.18.9.8", "255.255.255.255")}};
    const struct {
        const char* address;
        bool usable;
    } cases[] = {
        {"198.18.7.21", true},    {"198.18.7.1", true},     {"198.18.7.254", true},
        {"198.18.7.0", false},    {"198.18.7.255", false},  {"198.18.8.21", false},
        // Both ends of a point-to-point /31 are hosts (RFC 3021); a /32 holds its one address.
        {"198.18.9.1", true},     {"198.18.9.0", true},     {"198.18.9.8", true},
        {"198.18.9.2", false},    {"127.0.0.1", false},     {"0.0.0.0", false},
        {"224.0.0.251", false},   {"255.255.255.255", false},
    };
    // On the /24 the network and broadcast addresses are refused; loopback, zero, multicast and
    // limited broadcast are never neighbours, whatever the link's subnets.
    for (const auto& c : cases)
        EXPECT_EQ(UsableNeighbour(link, InetAddr(c.address)), c.usable) << c.address;
}

TEST(MdnsAnswer, AReverseNameCountsOnlyFromTheHostAskedOnItsPortWithItsIdAndCaseAndAGuessVoidsIt)
{
    // The sweep asks alpha its reverse name from port 50001 with id 0x3131 in a letter case of its own.
    const std::uint32_t alpha = InetAddr("198.18.7.21");
    const MdnsLink link{2, {Address("veth0", 2, "198.18.7.10", "255.255.255.0")}};
    // The spelling the question went out in; an answer must repeat its question in exactly these
    // letters.
    const std::string mixed = "21.7.18.198.In-aDDr.ArpA.";
    // Builds a PTR answer to the reverse name with the given id and response flag, repeating the
    // question label by label in the given spelling so its case is kept as written.
    const auto answer = [&](unsigned id, bool response, const std::string& repeated,
                            std::initializer_list<std::string> target) {
        Wire w;
        w.Header(id, response, 1, 1);
        for (const auto& label : NameLabels(repeated))
            w.U8(static_cast<unsigned>(label.size())).Raw(label);
        w.U8(0).U16(DnsTypePtr).U16(1);
        w.Name({"21", "7", "18", "198", "in-addr", "arpa"});
        // The record's fixed part is written with a zero data length; Here() returns the offset
        // just past it, so the length's low byte sits at length - 1.
        const std::size_t length = w.Fixed(DnsTypePtr, 0).Here();
        w.Name(target);
        // Patches that byte with the size of the target name written after it, for example 16
        // bytes for alpha-ws.local.
        w.Bytes[length - 1] = static_cast<std::uint8_t>(w.Here() - length);
        return w.Bytes;
    };
    // Alpha's genuine answer, taken last in every case.
    const auto own = answer(0x3131, true, mixed, {"alpha-ws", "local"});
    // Wraps bytes as a datagram that arrived from alpha's 5353 on the port the question was sent
    // from, unless a case gives another source or port.
    const auto arrived = [](std::vector<std::uint8_t> bytes, const char* source = "198.18.7.21",
                            std::uint16_t sourcePort = MdnsPort, std::uint16_t localPort = 50001) {
        MdnsDatagram datagram = Datagram(bytes, source, sourcePort);
        datagram.LocalPort = localPort;
        return datagram;
    };
    const struct {
        const char* what;
        std::vector<MdnsDatagram> before;  // what came before alpha's own answer
        // An empty name means the round was voided and confirms nothing, even though alpha's real
        // answer came after.
        const char* name;
    } cases[] = {
        {"the host itself", {}, "alpha-ws"},
        {"another host answering for it", {arrived(answer(0x3131, true, mixed, {"evil", "local"}), "198.18.7.66")},
         "alpha-ws"},
        {"to a port nothing was asked from", {arrived(answer(0x3131, true, mixed, {"evil", "local"}), "198.18.7.21",
                                                      MdnsPort, 50002)},
         "alpha-ws"},
        {"a question", {arrived(answer(0x3132, false, mixed, {"evil", "local"}))}, "alpha-ws"},
        {"a guessed id", {arrived(answer(0x3132, true, mixed, {"evil", "local"}))}, ""},
        {"the right id in another letter case",
         {arrived(answer(0x3131, true, "21.7.18.198.in-addr.arpa.", {"evil", "local"}))}, ""},
        {"the right id from another port of the host",
         {arrived(answer(0x3131, true, mixed, {"evil", "local"}), "198.18.7.21", 5354)}, ""},
        {"the right question answered with the root", {arrived(answer(0x3131, true, mixed, {}))}, "alpha-ws"},
    };
    // A fresh round for each case, so a void in one case cannot carry into the next.
    for (const auto& c : cases) {
        ConfirmRound round = ReverseNameRound(link, alpha);
        // Registers question 0 as sent with this id, from this local port, in the mixed spelling;
        // answers are matched against these three.
        round.Sent(0, {0x3131, 50001, mixed});
        for (const auto& datagram : c.before)
            round.Take(datagram);
        round.Take(arrived(own));
        // Other hosts, other local ports, questions and a root target are ignored and leave
        // alpha's answer standing; a wrong id, a wrong case or another source port of alpha with
        // the right id void the round.
        EXPECT_EQ(ReverseNameConfirmed(round), c.name) << c.what;
    }
}
