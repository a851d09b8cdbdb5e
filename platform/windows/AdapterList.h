// This machine's IPv4 interfaces as GetAdaptersAddresses describes them, as plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/InterfaceInfo.h"

namespace platform::win {

struct AdapterAddress {
    std::uint32_t Address = 0;  // IPv4, network order
    unsigned PrefixLength = 0;  // OnLinkPrefixLength
};

// The fields of one IP_ADAPTER_ADDRESSES the program reads.
struct AdapterRecord {
    std::string Name;  // AdapterName, the adapter's GUID text
    unsigned IfIndex = 0;
    bool OperUp = false;       // OperStatus is IfOperStatusUp
    bool Loopback = false;     // IfType is IF_TYPE_SOFTWARE_LOOPBACK
    bool NoMulticast = false;  // the IP_ADAPTER_NO_MULTICAST flag
    std::vector<std::uint8_t> PhysicalAddress;
    std::vector<AdapterAddress> Unicast;  // IPv4 only
    std::vector<std::uint32_t> Gateways;  // IPv4 only, network order
    std::uint32_t Ipv4Metric = 0;
};

// The netmask (network order) of a prefix length; lengths above 32 count as 32.
std::uint32_t NetmaskOf(unsigned prefixLength);

// One entry per IPv4 address, as the protocol code takes them; a hardware address only when it is an Ethernet
// one (6 bytes, not all zero).
net::InterfaceList InterfacesOf(const std::vector<AdapterRecord>& adapters);

// The adapter (its Name) the default route leaves by: the up, non-loopback adapter with an IPv4 address and a
// default gateway, the lowest interface metric first, as Windows picks it; nullopt when none has a gateway.
std::optional<std::string> DefaultRouteAdapter(const std::vector<AdapterRecord>& adapters);

}  // namespace platform::win
