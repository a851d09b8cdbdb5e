// The neighbour table lists absent hosts too: the stack keeps a row with an all-zero address while it asks.
#include "platform/windows/HardwareAddress.h"

#include <algorithm>
#include <cstring>

#include "platform/ArpAnswer.h"
#include "platform/Platform.h"
#include "platform/net/LanGateway.h"

namespace platform::win {

namespace {

constexpr std::uint32_t ErrorBufferOverflow = 111;
constexpr std::uint32_t ErrorInvalidUserBuffer = 1784;

bool AllZero(const std::vector<std::uint8_t>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// A row that names address's hardware on that interface: the same address may have a row on another interface,
// about another host, and the table keeps rows for neighbours it could not reach or is still asking.
bool UsableRow(const NeighbourRow& row, std::uint32_t address, unsigned interfaceIndex)
{
    return row.Address == address && row.InterfaceIndex == interfaceIndex && !row.Unreachable && !row.Mac.empty()
           && !AllZero(row.Mac);
}

// SendARP's failures in the seam's terms; they are Win32 codes already, but for the two about the buffer.
std::uint32_t ArpFailure(std::uint32_t result)
{
    switch (result) {
    case ArpGenFailure:
    case ArpBadNetName:
    case ArpInvalidParameter:
    case ArpNotFound:
        return result;
    case ErrorBufferOverflow:
    case ErrorInvalidUserBuffer:
        return ArpInvalidParameter;
    default:
        return ArpGenFailure;
    }
}

std::uint32_t FromNeighbourTable(ArpService& service, const net::InterfaceList& interfaces,
                                 std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length)
{
    const auto link = net::InterfaceForNeighbour(interfaces, destination);
    if (!link)
        return ArpNotFound;
    const auto rows = service.NeighbourRows();
    if (!rows)
        return ArpGenFailure;
    for (const auto& row : *rows)
        if (UsableRow(row, destination, link->Index))
            return AnswerWith(row.Mac, mac, length);
    return ArpBadNetName;
}

}  // namespace

std::uint32_t LookupHardwareAddress(ArpService& service, const net::InterfaceList& interfaces,
                                    std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                    std::uint32_t& length)
{
    if (length == 0)
        return ArpInvalidParameter;
    // No ARP exchange ever names this machine's own addresses, yet it is on the LAN too.
    for (const auto& info : interfaces)
        if (info.Address == destination && info.Mac)
            return AnswerWith(std::vector<std::uint8_t>(info.Mac->begin(), info.Mac->end()), mac, length);

    std::array<std::uint8_t, 8> asked{};
    std::uint32_t askedLength = length;
    const std::uint32_t result = service.SendArp(destination, asked, askedLength);
    if (result == ArpNoError) {
        mac = asked;
        length = askedLength;
        return ArpNoError;
    }
    if (result != ErrorNotSupported)
        return ArpFailure(result);
    return FromNeighbourTable(service, interfaces, destination, mac, length);
}

std::optional<NeighbourSighting> PresentNeighbour(const net::InterfaceList& interfaces,
                                                  const std::vector<NeighbourRow>& neighbours,
                                                  std::uint32_t destination, double sinceAgeMs)
{
    const auto link = net::InterfaceForNeighbour(interfaces, destination);
    if (!link)
        return std::nullopt;
    for (const NeighbourRow& row : neighbours) {
        if (!UsableRow(row, destination, link->Index))
            continue;
        switch (row.State) {
        case NeighbourState::Reachable:
        case NeighbourState::Stale:
        case NeighbourState::Delay:
        case NeighbourState::Probe: {
            const auto mac = net::EthernetMac(row.Mac);
            if (!mac)
                return std::nullopt;
            NeighbourSighting sighting;
            sighting.Mac = *mac;
            // A zero is no time at all: a stack that keeps none (wine reads /proc/net/arp, where every resolved
            // entry looks reachable) fills it in, and a real one is never that fresh when read.
            sighting.Confirmed = row.State == NeighbourState::Reachable && row.LastReachableMs > 0
                                 && row.LastReachableMs < sinceAgeMs;
            sighting.Confirming =
                !sighting.Confirmed && (row.State == NeighbourState::Delay || row.State == NeighbourState::Probe);
            sighting.Reachable = row.State == NeighbourState::Reachable;
            return sighting;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<LanGateway> DefaultRouteOf(const net::InterfaceList& interfaces, const net::RouteList& routes,
                                         const std::vector<NeighbourRow>& neighbours)
{
    const std::optional<net::LanRoute> lan = net::GatewayOfLan(interfaces, routes);
    if (!lan)
        return std::nullopt;
    LanGateway route;
    route.LocalAddress = lan->Lan.Address;
    route.Gateway = lan->Gateway;
    for (const NeighbourRow& row : neighbours) {
        if (!UsableRow(row, route.Gateway, lan->Lan.Index))
            continue;
        route.GatewayMac = net::EthernetMac(row.Mac);
        if (route.GatewayMac)
            break;
    }
    return route;
}

}  // namespace platform::win
