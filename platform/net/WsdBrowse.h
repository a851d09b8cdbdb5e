// The WS-Discovery half of the neighbourhood browse: probe every link, resolve, fetch each computer's metadata.
#pragma once

#include <chrono>
#include <vector>

#include "platform/net/BrowsedName.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

struct WsdBrowseResult {
    bool Sent = false;  // a probe went out on at least one link
    std::vector<BrowsedName> Names;
};

// Blocks until the answers are in or the deadline has passed, whichever comes first.
WsdBrowseResult BrowseWsDiscovery(const InterfaceList& interfaces, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::net
