// The gateway of the LAN the sweep walks, with its MAC from the kernel's neighbour table.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

// net::GatewayOfLan over interfaces and routes; neighbours is one rtnetlink dump of the neighbour table, read for
// the gateway's MAC on that link.
std::optional<LanGateway> DefaultRouteOf(const net::InterfaceList& interfaces, const net::RouteList& routes,
                                         const std::vector<std::uint8_t>& neighbours);

// DefaultRouteOf over this machine's tables.
std::optional<LanGateway> ReadDefaultRoute();

}  // namespace platform::sys
