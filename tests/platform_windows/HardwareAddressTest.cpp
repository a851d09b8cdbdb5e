// The hardware-address lookup over scripted IP Helper answers: our own addresses, SendARP, and the neighbour
// table where SendARP is not supported (wine), with the rows that must not be believed.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/windows/HardwareAddress.h"
#include "tests/platform_windows/Addresses.h"

using namespace platform;
using platform::win::ArpService;
using platform::win::LookupHardwareAddress;
using platform::win::NeighbourRow;
using windows_test::Ip;

namespace {

using Bytes = std::vector<std::uint8_t>;

// HostMac is the scripted answer for the host being looked up, OtherMac marks rows the lookup must
// pass over, and OwnMac is the lan adapter's own address, returned without asking anything; all
// three are six bytes, so a successful lookup reports a length of 6.
const Bytes HostMac = {0x02, 0x00, 0x5E, 0x10, 0x00, 0x20};
const Bytes OtherMac = {0x02, 0x00, 0x5E, 0x10, 0x00, 0x99};
const std::array<std::uint8_t, 6> OwnMac = {0x02, 0x00, 0x5E, 0x10, 0x00, 0x10};
// An all-zero row is how the table keeps a host that never answered; the lookup treats it as no
// answer, not as an address.
const Bytes Zero(6, 0);
// These indexes must match the Index of the adapters Interfaces() builds, so a row can be tied to
// the adapter whose subnet holds the destination or shown to belong to another.
constexpr unsigned Lan = 7;
constexpr unsigned OtherLan = 9;

// One scripted answer per case: ArpBytes are handed out only when ArpResult is ArpNoError, and
// Rows is what every table read returns.
struct ArpScript {
    std::uint32_t ArpResult = ArpNoError;
    Bytes ArpBytes;
    std::optional<std::vector<NeighbourRow>> Rows;  // nullopt: the table can't be read
};

// Records each destination SendArp is given and counts table reads, so a case can check whether
// the lookup asked at all and whether it fell back to the neighbour table.
class ScriptedArp : public ArpService {
public:
    explicit ScriptedArp(ArpScript script) : m_script(std::move(script)) {}

    // On success it copies the bytes and sets length to their count; on any other result it
    // touches neither, which is what lets the test prove a failure writes nothing.
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length) override
    {
        Asked.push_back(destination);
        if (m_script.ArpResult == ArpNoError) {
            std::copy(m_script.ArpBytes.begin(), m_script.ArpBytes.end(), mac.begin());
            length = static_cast<std::uint32_t>(m_script.ArpBytes.size());
        }
        return m_script.ArpResult;
    }
    // Returns the same scripted rows on every read.
    std::optional<std::vector<NeighbourRow>> NeighbourRows() override
    {
        ++TableReads;
        return m_script.Rows;
    }

    std::vector<std::uint32_t> Asked;
    int TableReads = 0;

private:
    ArpScript m_script;
};

net::InterfaceList Interfaces()
{
    net::InterfaceInfo loopback;
    loopback.Name = "loopback";
    loopback.Index = 1;
    loopback.Address = Ip("127.0.0.1");
    loopback.Netmask = Ip("255.0.0.0");
    loopback.Up = true;
    loopback.Loopback = true;
    net::InterfaceInfo lan;
    lan.Name = "{lan}";
    lan.Index = Lan;
    lan.Address = Ip("198.18.60.10");
    lan.Netmask = Ip("255.255.255.0");
    lan.Up = true;
    lan.Mac = OwnMac;
    // Starting from a copy of lan gives other the same Netmask and Up; only Name, Index and
    // Address change, and its MAC is cleared.
    net::InterfaceInfo other = lan;
    other.Name = "{other}";
    other.Index = OtherLan;
    other.Address = Ip("198.18.70.10");
    other.Mac.reset();
    return {loopback, lan, other};
}

// Fields in order: address, interface index, MAC bytes, the unreachable flag, which is off unless
// given.
NeighbourRow Row(const char* address, unsigned index, Bytes mac, bool unreachable = false)
{
    return NeighbourRow{Ip(address), index, std::move(mac), unreachable};
}

}  // namespace

// Each case fixes what SendARP and the table answer, then checks the result code, the bytes
// written, whether SendARP was called and how many times the table was read.
TEST(HardwareAddress, WhereEachAnswerComesFrom)
{
    // Only this SendARP result sends the lookup to the neighbour table; per the cases, any other
    // failure is mapped straight to an Arp code with no table read, 1784 becoming
    // ArpInvalidParameter and 12345 ArpGenFailure.
    const std::uint32_t notSupported = platform::win::ErrorNotSupported;
    // The cases show the order the lookup keeps: its own address is answered from the adapter
    // before SendARP, a destination on no adapter's subnet is ArpNotFound before the table is read
    // (TableReads 0), and in the table only a row for the destination, on the lan's index, not
    // flagged unreachable, with a non-zero address that fits the room, is taken; anything else
    // ends as ArpBadNetName.
    const struct {
        const char* What;
        const char* Destination;
        ArpScript Script;
        std::uint32_t Result;
        Bytes Mac;     // when Result is ArpNoError
        bool Asked;    // SendARP was called
        int TableReads;
    } cases[] = {
        {"our own address: the adapter's, nothing asked", "198.18.60.10", {ArpBadNetName, {}, std::vector<NeighbourRow>{}},
         ArpNoError, Bytes(OwnMac.begin(), OwnMac.end()), false, 0},
        {"SendARP answers", "198.18.60.20", {ArpNoError, HostMac, std::nullopt}, ArpNoError, HostMac, true, 0},
        {"SendARP: no answer from the host", "198.18.60.20", {ArpBadNetName, {}, std::nullopt}, ArpBadNetName, {}, true, 0},
        {"SendARP: no route", "198.18.60.20", {ArpNotFound, {}, std::nullopt}, ArpNotFound, {}, true, 0},
        {"SendARP: a buffer complaint", "198.18.60.20", {1784, {}, std::nullopt}, ArpInvalidParameter, {}, true, 0},
        {"SendARP: an unknown failure", "198.18.60.20", {12345, {}, std::nullopt}, ArpGenFailure, {}, true, 0},
        {"not supported: the table's row", "198.18.60.20",
         {notSupported, {}, std::vector<NeighbourRow>{Row("198.18.60.20", Lan, HostMac)}}, ArpNoError, HostMac, true, 1},
        {"not supported: an absent host's all-zero row", "198.18.60.20",
         {notSupported, {}, std::vector<NeighbourRow>{Row("198.18.60.20", Lan, Zero)}}, ArpBadNetName, {}, true, 1},
        {"not supported: an unreachable row", "198.18.60.20",
         {notSupported, {}, std::vector<NeighbourRow>{Row("198.18.60.20", Lan, HostMac, true)}}, ArpBadNetName, {}, true, 1},
        {"not supported: a row without an address", "198.18.60.20",
         {notSupported, {}, std::vector<NeighbourRow>{Row("198.18.60.20", Lan, {})}}, ArpBadNetName, {}, true, 1},
        {"not supported: the address only on another interface", "198.18.60.20",
         {notSupported, {}, std::vector<NeighbourRow>{Row("198.18.60.20", OtherLan, OtherMac)}}, ArpBadNetName, {}, true, 1},
        {"not supported: the right row after skipped ones", "198.18.60.20",
         {notSupported, {},
          std::vector<NeighbourRow>{Row("198.18.60.21", Lan, OtherMac), Row("198.18.60.20", OtherLan, OtherMac),
                                    Row("198.18.60.20", Lan, Zero), Row("198.18.60.20", Lan, HostMac)}},
         ArpNoError, HostMac, true, 1},
        {"not supported: no row at all", "198.18.60.20", {notSupported, {}, std::vector<NeighbourRow>{}}, ArpBadNetName,
         {}, true, 1},
        {"not supported: the table can't be read", "198.18.60.20", {notSupported, {}, std::nullopt}, ArpGenFailure, {},
         true, 1},
        {"not supported: no interface's subnet holds the address", "203.0.113.5",
         {notSupported, {}, std::vector<NeighbourRow>{Row("203.0.113.5", Lan, HostMac)}}, ArpNotFound, {}, true, 0},
        {"not supported: a row longer than the room", "198.18.60.20",
         {notSupported, {}, std::vector<NeighbourRow>{Row("198.18.60.20", Lan, Bytes(8, 0x11))}}, ArpInvalidParameter,
         {}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh service per case, so Asked and TableReads start at zero.
        ScriptedArp service(c.Script);
        // Zero-filled, so the failure branch can compare the whole buffer against zeros.
        std::array<std::uint8_t, 8> mac{};
        // The room offered is six bytes: the eight-byte row's case fails against it with
        // ArpInvalidParameter, and the next test offers none.
        std::uint32_t length = 6;
        const auto result = LookupHardwareAddress(service, Interfaces(), Ip(c.Destination), mac, length);
        EXPECT_EQ(result, c.Result);
        // Only the first length bytes count; the rest of the eight-byte buffer is not part of the
        // answer.
        if (c.Result == ArpNoError) {
            EXPECT_EQ(length, c.Mac.size());
            EXPECT_EQ(Bytes(mac.begin(), mac.begin() + length), c.Mac);
        } else {
            EXPECT_EQ(mac, (std::array<std::uint8_t, 8>{}));  // a failure writes nothing
        }
        // Exactly one SendARP call or none: the lookup never asks twice.
        EXPECT_EQ(service.Asked.size(), c.Asked ? 1u : 0u);
        EXPECT_EQ(service.TableReads, c.TableReads);
    }
}

// A length of 0 is refused with ArpInvalidParameter before SendARP is called, though the script
// would have answered.
TEST(HardwareAddress, NoRoomIsRefusedBeforeAnythingIsAsked)
{
    ScriptedArp service({ArpNoError, HostMac, std::nullopt});
    std::array<std::uint8_t, 8> mac{};
    std::uint32_t length = 0;
    EXPECT_EQ(LookupHardwareAddress(service, Interfaces(), Ip("198.18.60.20"), mac, length), ArpInvalidParameter);
    EXPECT_TRUE(service.Asked.empty());
}

TEST(HardwareAddress, TheTableWine8GaveInALab)
{
    // GetIpNetTable2 in a namespace LAN under wine 8, after echoes to .21 (answers), .22 (answers ARP, not echo)
    // and .99 (absent): the absent host's row is kept with an all-zero address and the unreachable flag, and the
    // multicast groups have rows without any address. SendARP answered ERROR_NOT_SUPPORTED for every host.
    const Bytes alpha = {0x02, 0x11, 0x22, 0x33, 0x44, 0x21};
    // The host that answered ARP but not the echo; the table still yields its address.
    const Bytes quiet = {0x02, 0x11, 0x22, 0x33, 0x44, 0x22};
    // The .99 row carries both an all-zero address and the unreachable flag, and the multicast
    // groups have empty-address rows on index 1 and on Lan; only the two unicast rows may be
    // taken.
    const std::vector<NeighbourRow> rows = {
        Row("198.18.60.22", Lan, quiet),         Row("198.18.60.21", Lan, alpha),
        Row("198.18.60.99", Lan, Zero, true),    Row("224.0.0.22", 1, {}),
        Row("239.255.255.250", 1, {}),           Row("224.0.0.22", Lan, {}),
        Row("239.255.255.250", Lan, {}),
    };
    // .10 is the lan's own address, so it comes back as OwnMac without the rows being consulted.
    const struct {
        const char* Destination;
        std::uint32_t Result;
        Bytes Mac;
    } cases[] = {
        {"198.18.60.21", ArpNoError, alpha},
        {"198.18.60.22", ArpNoError, quiet},
        {"198.18.60.99", ArpBadNetName, {}},
        {"198.18.60.10", ArpNoError, Bytes(OwnMac.begin(), OwnMac.end())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Destination);
        // Every host's SendARP is scripted as not supported, as in the lab.
        ScriptedArp service({platform::win::ErrorNotSupported, {}, rows});
        std::array<std::uint8_t, 8> mac{};
        std::uint32_t length = 6;
        EXPECT_EQ(LookupHardwareAddress(service, Interfaces(), Ip(c.Destination), mac, length), c.Result);
        // On failure the prefix compared is empty, so only the expected empty Mac is checked
        // beyond the result.
        EXPECT_EQ(Bytes(mac.begin(), mac.begin() + (c.Result == ArpNoError ? length : 0)), c.Mac);
    }
}

// A host silent to the echo is present when the adapter's table holds it as a neighbour that confirmed it since the
// moment asked, the scan's start (LastReachable, the milliseconds since, younger than that); a stale, delayed or probed row is
// cached, the last two while the stack asks again. Not a row still being asked for, given up on, typed in by hand,
// or one without a time (wine's, where every resolved row reads reachable).
TEST(HardwareAddress, APresentNeighbourIsOneThatConfirmedSinceTheMomentAsked)
{
    using State = win::NeighbourState;
    // By default a row for .20 on the lan with HostMac, confirmed 150 ms ago; each case changes
    // only what it tests.
    const auto row = [](State state, std::uint32_t lastReachable = 150, unsigned index = Lan, Bytes mac = HostMac,
                        bool unreachable = false) {
        NeighbourRow r = Row("198.18.60.20", index, std::move(mac), unreachable);
        r.State = state;
        r.LastReachableMs = lastReachable;
        return r;
    };
    // The scan's start as an age: 150 is younger than 200, so the row was confirmed since then;
    // 10000 is older, so it is only cached; 0 reads as no time at all.
    const double sinceAgeMs = 200;
    // Absent means no answer; Cached is present with neither flag set; Confirming sets only
    // Confirming; Confirmed sets only Confirmed.
    enum Seen { Absent, Cached, Confirming, Confirmed };
    const struct {
        const char* What;
        NeighbourRow Row;
        Seen Expected;
    } cases[] = {
        {"reachable since the moment", row(State::Reachable), Confirmed},
        {"reachable from before the moment", row(State::Reachable, 10000), Cached},
        {"reachable, no time", row(State::Reachable, 0), Cached},
        {"stale", row(State::Stale, 150), Cached},
        {"delay", row(State::Delay, 150), Confirming},
        {"probe", row(State::Probe, 150), Confirming},
        {"permanent", row(State::Permanent), Absent},
        {"incomplete", row(State::Incomplete, 0, Lan, Zero), Absent},
        {"unreachable", row(State::Unreachable, 0, Lan, HostMac, true), Absent},
        {"flagged unreachable", row(State::Stale, 0, Lan, HostMac, true), Absent},
        {"all-zero address", row(State::Reachable, 150, Lan, Zero), Absent},
        {"another adapter's row", row(State::Reachable, 150, OtherLan), Absent},
        {"not an Ethernet address", row(State::Reachable, 150, Lan, Bytes{0x02, 0x00, 0x5E, 0x10}), Absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto present = win::PresentNeighbour(Interfaces(), {c.Row}, Ip("198.18.60.20"), sinceAgeMs);
        // An assert, so an unexpected absence stops the case before present is dereferenced.
        ASSERT_EQ(present.has_value(), c.Expected != Absent);
        if (!present)
            continue;
        // Every present case carries HostMac; the cases with another address are all expected
        // absent.
        EXPECT_EQ(Bytes(present->Mac.begin(), present->Mac.end()), HostMac);
        EXPECT_EQ(present->Confirmed, c.Expected == Confirmed);
        EXPECT_EQ(present->Confirming, c.Expected == Confirming);
    }
    // An address on no adapter's subnet has no neighbour to be.
    NeighbourRow far = row(State::Reachable);
    // Moving both the row and the destination off every subnet leaves the subnet check as the only
    // reason to reject it.
    far.Address = Ip("203.0.113.20");
    EXPECT_FALSE(win::PresentNeighbour(Interfaces(), {far}, Ip("203.0.113.20"), sinceAgeMs));
}

// The gateway that keys a network in the memory of known devices: the router of the LAN the sweep walks, with the
// MAC that adapter's own neighbour table holds for it.
TEST(HardwareAddress, TheLansGatewayAndItsMacFromTheNeighbourTable)
{
    // A tunnel link with no gateway in its route; the lan below is the only Ethernet link and the
    // only one whose route names a router.
    net::InterfaceInfo vpn;
    vpn.Name = "{vpn}";
    vpn.Index = OtherLan;
    vpn.Address = Ip("10.8.0.2");
    vpn.Netmask = Ip("255.255.255.0");
    vpn.Up = true;
    vpn.Kind = net::LinkKind::Tunnel;
    // Copying the vpn gives lan the same Netmask and Up; Name, Index, Address and Kind are then
    // changed.
    net::InterfaceInfo lan = vpn;
    lan.Name = "{lan}";
    lan.Index = Lan;
    lan.Address = Ip("192.168.1.7");
    lan.Kind = net::LinkKind::Ethernet;
    // The vpn's route comes first yet the lan's is the one expected, so the choice is not simply
    // the first route listed.
    const net::RouteList routes = {{"{vpn}", 5, 0}, {"{lan}", 35, Ip("192.168.1.1")}};
    const Bytes gatewayMac = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x01};

    // mac says whether GatewayMac should be filled from the rows.
    struct Case {
        const char* what;
        std::vector<NeighbourRow> rows;
        bool mac;
    };
    const Case cases[] = {
        {"reachable row", {{Ip("192.168.1.1"), Lan, gatewayMac, false}}, true},
        {"unreachable row", {{Ip("192.168.1.1"), Lan, gatewayMac, true}}, false},
        {"row of another adapter", {{Ip("192.168.1.1"), OtherLan, gatewayMac, false}}, false},
        {"all-zero row while the stack asks", {{Ip("192.168.1.1"), Lan, Zero, false}}, false},
        {"no row", {}, false},
    };
    // LocalAddress and Gateway are expected in every case; only GatewayMac depends on the row,
    // which must be the lan's, not flagged unreachable and not all zero.
    for (const Case& c : cases) {
        const auto route = win::DefaultRouteOf({vpn, lan}, routes, c.rows);
        ASSERT_TRUE(route) << c.what;
        EXPECT_EQ(route->LocalAddress, Ip("192.168.1.7")) << c.what;
        EXPECT_EQ(route->Gateway, Ip("192.168.1.1")) << c.what;
        ASSERT_EQ(route->GatewayMac.has_value(), c.mac) << c.what;
        if (c.mac) {
            EXPECT_EQ(Bytes(route->GatewayMac->begin(), route->GatewayMac->end()), gatewayMac) << c.what;
        }
    }
    // With only the tunnel link there is no default route at all, not a route without a gateway.
    EXPECT_FALSE(win::DefaultRouteOf({vpn}, {{"{vpn}", 5, 0}}, {}));  // no LAN link: no router to name
}
