// Which kind of link a Linux interface is, from what the kernel says of it.
#pragma once

#include "platform/net/InterfaceInfo.h"

namespace platform::sys {

// hardwareType is the interface's ARPHRD_ type (sockaddr_ll's sll_hatype), flags its IFF_ flags, wireless whether
// the kernel lists it as an 802.11 device (a phy80211 or wireless entry under /sys/class/net/NAME).
net::LinkKind LinkKindOf(unsigned hardwareType, unsigned flags, bool wireless);

// Whether a link with these IFF_ flags can carry traffic: switched on and with a carrier. An adapter with its cable
// out is up but not running, and keeps its address and routes.
bool LinkIsUp(unsigned flags);

// Whether the kernel lists the interface called name as an 802.11 device.
bool IsWireless(const std::string& name);

}  // namespace platform::sys
