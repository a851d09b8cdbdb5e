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

// How long a neighbourhood browse may take on every OS: long enough for a sleepy Wi-Fi host's mDNS answer and a
// Windows PC's WS-Discovery probe match, short enough that the window is not left waiting.
constexpr int BrowseBudgetMs = 1500;

// Blocks for at most budgetMs.
Neighbourhood BrowseNeighbourhood(const InterfaceList& interfaces, int budgetMs);

// The records the enumeration hands to its caller, in the list's order. The first browsedCount names (all, by
// default) are the browse's own and carry their index as the record's Entry; the rest only the resolver can reach.
std::unique_ptr<ServerBuffer> ToServerBuffer(const Neighbourhood& neighbourhood,
                                             std::size_t browsedCount = MaxNeighbourhoodNames);

}  // namespace platform::net
