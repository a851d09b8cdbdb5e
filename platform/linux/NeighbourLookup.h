// The hardware-address lookup's decisions, over any neighbour table.
#pragma once

#include <array>
#include <cstdint>

#include "platform/linux/NeighbourSource.h"

namespace platform::sys {

// The entry of destination (network order) on interfaceIndex when the table has it; otherwise one resolution
// and a second of looks. A table that can't be read ends the lookup at once: it will not be readable a few
// milliseconds later either. Gives an ArpResult; mac and length as SendArp fills them.
std::uint32_t LookupInTable(NeighbourSource& table, std::uint32_t destination, int interfaceIndex,
                            std::array<std::uint8_t, 8>& mac, std::uint32_t& length);

}  // namespace platform::sys
