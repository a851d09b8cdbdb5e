// The kernel's neighbour (ARP) table, and this machine's own hardware addresses.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace platform::sys {

std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length);

// The hardware address of destination (network order) in an rtnetlink RTM_NEWNEIGH dump, counting only
// entries whose resolution is complete; interfaceIndex 0 accepts any interface.
std::optional<std::vector<std::uint8_t>> FindNeighbourInDump(const std::uint8_t* data, std::size_t size,
                                                             std::uint32_t destination, int interfaceIndex);

}  // namespace platform::sys
