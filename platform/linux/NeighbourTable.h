// The kernel's neighbour (ARP) table, and this machine's own hardware addresses.
#pragma once

#include "platform/Platform.h"

namespace platform::sys {

std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length);

}  // namespace platform::sys
