// The SSDP/UPnP half of the sweep's browse: one search on the LAN links, each answering host's description fetched
// once. A control point only: nothing here listens on the SSDP port, answers a search or subscribes to events.
#pragma once

#include <chrono>
#include <vector>

#include "platform/net/BrowsedName.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

struct SsdpBrowseResult {
    bool Sent = false;  // the search went out on at least one link
    std::vector<BrowsedName> Names;
};

// Blocks until the answers are in and described or the deadline has passed, whichever comes first.
SsdpBrowseResult BrowseSsdp(const InterfaceList& interfaces, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::net
