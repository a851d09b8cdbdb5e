// Names of LAN hosts that DNS does not know: mDNS reverse lookup, then NetBIOS node status.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sys {

// address in network order. Empty when it is off-link or neither service names it within 250 ms.
std::string LinkLocalReverseName(std::uint32_t address);

}  // namespace platform::sys
