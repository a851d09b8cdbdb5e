// The gateway of the LAN the sweep walks: the router the memory of known devices tells two networks apart by.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/net/InterfaceInfo.h"

namespace platform::net {

struct LanRoute {
    InterfaceInfo Lan;          // the Ethernet or Wi-Fi link LanOfDefaultRoute picks
    std::uint32_t Gateway = 0;  // network order
};

// The link LanOfDefaultRoute picks, with the gateway of its lowest-metric default route; nullopt when that link's
// routes have no gateway (a LAN without a router) or there is no such link.
std::optional<LanRoute> GatewayOfLan(const InterfaceList& interfaces, const RouteList& routes);

}  // namespace platform::net
