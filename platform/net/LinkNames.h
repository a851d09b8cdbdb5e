// Names of LAN hosts that DNS does not know: mDNS reverse lookup, then NetBIOS node status.
#pragma once

#include <cstdint>
#include <string>

#include "platform/NameSource.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

// address in network order. Empty when it is off-link or neither service names it within 250 ms; source tells
// which of the two answered (None when neither did).
std::string LinkLocalReverseName(const InterfaceList& interfaces, std::uint32_t address, NameSource& source);

}  // namespace platform::net
