// The kernel's neighbour (ARP) table, and this machine's own hardware addresses.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Platform.h"

namespace platform::sys {

// The hardware address of destination (network order), resolving it when the table has no entry yet.
std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length);

}  // namespace platform::sys
