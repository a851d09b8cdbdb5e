// The kernel's neighbour (ARP) table, and this machine's own hardware addresses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Platform.h"

namespace platform::sys {

// One RTM_GETNEIGH dump of the IPv4 table, as the kernel sent it; nullopt when rtnetlink can't be asked or refuses.
std::optional<std::vector<std::uint8_t>> DumpNeighbours();

// The entry the table holds for address (network order) on the link whose subnet holds it, as a present neighbour
// (PresentStates), measured against a moment sinceAgeMs ago; one dump, nothing sent.
std::optional<NeighbourSighting> PresentNeighbour(std::uint32_t address, double sinceAgeMs);

// The hardware address of destination (network order), resolving it when the table has no entry yet.
std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length);

}  // namespace platform::sys
