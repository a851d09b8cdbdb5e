// The whole neighbourhood enumeration: DNS-SD and WS-Discovery browsed at once, their names joined.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ServerBuffer.h"
#include "platform/net/BrowsedName.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

struct Neighbourhood {
    std::uint32_t Result = EnumSuccess;  // EnumNoNetwork when neither browse could send
    std::vector<BrowsedName> Names;      // ShareOut of both browses, at most MaxNeighbourhoodNames
};

constexpr std::size_t MaxNeighbourhoodNames = 1024;

// Blocks for at most budgetMs.
Neighbourhood BrowseNeighbourhood(const InterfaceList& interfaces, int budgetMs);

// The records the enumeration hands to its caller, in the list's order.
std::unique_ptr<ServerBuffer> ToServerBuffer(const Neighbourhood& neighbourhood);

}  // namespace platform::net
