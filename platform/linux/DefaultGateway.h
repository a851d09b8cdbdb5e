// The gateway of the LAN the sweep walks, with its MAC from the kernel's neighbour table as /proc shows it.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

// net::GatewayOfLan over interfaces and routes; neighbours is /proc/net/arp, read for the gateway's MAC on that link.
std::optional<LanGateway> DefaultRouteOf(const net::InterfaceList& interfaces, const net::RouteList& routes,
                                         const std::string& neighbours);

// DefaultRouteOf over this machine's tables.
std::optional<LanGateway> ReadDefaultRoute();

}  // namespace platform::sys
