// Hardware addresses through IP Helper: SendARP, else the IP neighbour table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Platform.h"

namespace platform::win {

// The hardware address of destination (network order), as LookupHardwareAddress decides over the real calls.
std::uint32_t LookupNeighbour(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length);

// PresentNeighbour over the adapters and the neighbour table as they are now; nothing is sent.
std::optional<NeighbourSighting> ReadNeighbourMac(std::uint32_t address, double sinceAgeMs);

// DefaultRouteOf over the adapters and the neighbour table as they are now; nothing is sent.
std::optional<LanGateway> ReadDefaultRoute();

}  // namespace platform::win
