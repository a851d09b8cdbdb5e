// This machine's IPv4 interfaces: addresses, masks, hardware addresses and link kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

using net::InterfaceInfo;
using net::InterfaceList;

// One entry per IPv4 address (an interface with two addresses appears twice).
InterfaceList ListInterfaces();

// The up, non-loopback interface whose subnet holds address.
std::optional<InterfaceInfo> InterfaceForNeighbour(std::uint32_t address);

}  // namespace platform::sys
