// This machine's IPv4 interfaces from GetAdaptersAddresses, and the one the default route leaves by.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/InterfaceInfo.h"
#include "platform/windows/AdapterList.h"

namespace platform::win {

// The adapters' records; empty when IP Helper can't list them.
std::vector<AdapterRecord> ReadAdapters();

// InterfacesOf(ReadAdapters()).
net::InterfaceList ListInterfaces();

// The IPv4 rows of the forwarding table; nullopt when IP Helper can't read it.
std::optional<std::vector<ForwardRecord>> ReadForwardTable();

// DefaultRoutesOf(ReadAdapters(), ReadForwardTable()).
net::RouteList DefaultRoutes();

}  // namespace platform::win
