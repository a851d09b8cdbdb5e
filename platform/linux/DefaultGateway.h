// The default route's gateway, from the kernel's route and neighbour tables as /proc shows them.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

// routes is /proc/net/route, neighbours /proc/net/arp; the local address is the first of the route's interface.
std::optional<DefaultRoute> DefaultRouteOf(const std::string& routes, const std::string& neighbours,
                                           const net::InterfaceList& interfaces);

// DefaultRouteOf over this machine's tables.
std::optional<DefaultRoute> ReadDefaultRoute();

}  // namespace platform::sys
