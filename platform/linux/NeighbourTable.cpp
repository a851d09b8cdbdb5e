// TODO(core): rtnetlink neighbour lookup.
#include "platform/linux/NeighbourTable.h"

namespace platform::sys {

std::uint32_t LookupNeighbour(std::uint32_t, std::array<std::uint8_t, 8>&, std::uint32_t&)
{
    return ArpBadNetName;
}

}  // namespace platform::sys
