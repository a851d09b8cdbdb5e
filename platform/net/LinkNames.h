// Names of LAN hosts that DNS does not know: mDNS reverse lookup, then NetBIOS node status.
#pragma once

#include <cstdint>
#include <string>

#include "platform/net/InterfaceInfo.h"

namespace platform::net {

// address in network order. Empty when it is off-link or neither service names it within 250 ms.
std::string LinkLocalReverseName(const InterfaceList& interfaces, std::uint32_t address);

}  // namespace platform::net
