// The hardware-address lookup's decisions over SendARP and the IP neighbour table, as plain data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::win {

// NL_NEIGHBOR_STATE, by the same values.
enum class NeighbourState : unsigned { Unreachable, Incomplete, Probe, Delay, Stale, Reachable, Permanent };

// The fields of one MIB_IPNET_ROW2 the lookup reads.
struct NeighbourRow {
    std::uint32_t Address = 0;  // IPv4, network order
    unsigned InterfaceIndex = 0;
    std::vector<std::uint8_t> Mac;  // PhysicalAddressLength bytes of PhysicalAddress
    bool Unreachable = false;       // State NlnsUnreachable, or the IsUnreachable flag
    NeighbourState State = NeighbourState::Reachable;
    // ReachabilityTime.LastReachable of a reachable row: the milliseconds since the host last confirmed it.
    std::uint32_t LastReachableMs = 0;
};

// net::GatewayOfLan over interfaces and routes, with the gateway's MAC when the neighbour table holds it reachable
// on that adapter.
std::optional<LanGateway> DefaultRouteOf(const net::InterfaceList& interfaces, const net::RouteList& routes,
                                         const std::vector<NeighbourRow>& neighbours);

// The row of destination (network order) in the neighbour table on the interface whose subnet holds it, where that
// row shows a neighbour that answered ARP (reachable, or stale, delayed or probed while the stack confirms it again),
// measured against a moment sinceAgeMs ago: confirmed since when it is reachable and its last confirmation is younger
// than that; confirming when the stack is asking the host again. Not a row still being asked for, one given up on,
// or a permanent one typed in by hand.
std::optional<NeighbourSighting> PresentNeighbour(const net::InterfaceList& interfaces,
                                                  const std::vector<NeighbourRow>& neighbours,
                                                  std::uint32_t destination, double sinceAgeMs);

// What the lookup needs of IP Helper: the program's adaptor, or a script in tests.
class ArpService {
public:
    virtual ~ArpService() = default;
    // SendARP without a source address; mac and length as it leaves them.
    virtual std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                  std::uint32_t& length) = 0;
    // GetIpNetTable2's IPv4 rows; nullopt when the table could not be read.
    virtual std::optional<std::vector<NeighbourRow>> NeighbourRows() = 0;
};

// SendARP's answer for a stack that has no ARP request of its own to send (wine's stub).
constexpr std::uint32_t ErrorNotSupported = 50;

// The hardware address of destination (network order), in SendArp's terms (an ArpResult; mac and length):
// one of our own addresses answers with its adapter's address; otherwise SendARP, and where that is not
// supported the neighbour table the echo before it has filled, on the interface whose subnet holds destination.
std::uint32_t LookupHardwareAddress(ArpService& service, const net::InterfaceList& interfaces,
                                    std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                    std::uint32_t& length);

}  // namespace platform::win
