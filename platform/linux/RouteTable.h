// The IPv4 default routes of the kernel's main routing table, read over rtnetlink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

// One default route as the kernel's dump gives it, before the interface index is turned into its name.
struct RouteRecord {
    unsigned InterfaceIndex = 0;
    std::uint32_t Metric = 0;   // RTA_PRIORITY; the kernel's 0 when none was given
    std::uint32_t Gateway = 0;  // network order; 0 for a route onto the link
};

// The default routes of the main table among the RTM_NEWROUTE messages of one dump reply (a buffer as recv gave
// it). Anything else (other tables, other families, prefixes, local, broadcast, unreachable and blackhole routes,
// routes without an output interface) is left out.
std::vector<RouteRecord> DefaultRoutesIn(const void* buffer, std::size_t length);

// The default routes of the main table; empty when the table cannot be read.
net::RouteList ReadDefaultRoutes();

}  // namespace platform::sys
