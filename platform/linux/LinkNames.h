// Names of LAN hosts that DNS does not know: mDNS reverse lookup, then NetBIOS node status.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sys {

// Empty when the address is off-link or neither service names it in time.
std::string LinkLocalReverseName(std::uint32_t address);

}  // namespace platform::sys
