// The neighbour table is only read: nothing goes on the wire.
#include "platform/linux/DefaultGateway.h"

#include "platform/linux/Interfaces.h"
#include "platform/linux/NeighbourDump.h"
#include "platform/linux/NeighbourTable.h"
#include "platform/linux/RouteTable.h"
#include "platform/net/LanGateway.h"

namespace platform::sys {

std::optional<LanGateway> DefaultRouteOf(const net::InterfaceList& interfaces, const net::RouteList& routes,
                                         const std::vector<std::uint8_t>& neighbours)
{
    const std::optional<net::LanRoute> lan = net::GatewayOfLan(interfaces, routes);
    if (!lan)
        return std::nullopt;
    LanGateway found;
    found.LocalAddress = lan->Lan.Address;
    found.Gateway = lan->Gateway;
    // Index 0 would take an entry on any link; the same address elsewhere may be another host.
    if (lan->Lan.Index == 0)
        return found;
    if (const auto mac = FindNeighbourInDump(neighbours.data(), neighbours.size(), found.Gateway,
                                             static_cast<int>(lan->Lan.Index)))
        found.GatewayMac = net::EthernetMac(*mac);
    return found;
}

std::optional<LanGateway> ReadDefaultRoute()
{
    return DefaultRouteOf(ListInterfaces(), ReadDefaultRoutes(),
                          DumpNeighbours().value_or(std::vector<std::uint8_t>{}));
}

}  // namespace platform::sys
