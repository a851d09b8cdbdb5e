/*
 * Finds the gateway of the LAN link LanOfDefaultRoute picks. Among the default routes leaving by
 * that link's Name with a nonzero gateway, the lowest metric wins, and on a tie the first one
 * seen.
 */
#include "platform/net/LanGateway.h"

#include "platform/net/OwnAddress.h"

namespace platform::net {

std::optional<LanRoute> GatewayOfLan(const InterfaceList& interfaces, const RouteList& routes)
{
    const std::optional<InterfaceInfo> lan = LanOfDefaultRoute(interfaces, routes);
    if (!lan)
        return std::nullopt;
    const DefaultRoute* best = nullptr;
    for (const auto& route : routes)
        if (route.Interface == lan->Name && route.Gateway != 0 && (!best || route.Metric < best->Metric))
            best = &route;
    if (!best)
        return std::nullopt;
    return LanRoute{*lan, best->Gateway};
}

}  // namespace platform::net
