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
    std::string Name;          // AdapterName, the adapter's GUID text
    std::string FriendlyName;  // as UTF-8: what the user sees in Windows' network settings ("Ethernet 2")
    unsigned IfIndex = 0;
    unsigned IfType = 6;       // IANA ifType: 6 Ethernet, 71 Wi-Fi, 24 loopback, 23 PPP, 131 tunnel, 53 virtual
    unsigned TunnelType = 0;   // TUNNEL_TYPE_NONE unless the adapter is a tunnel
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

// One row of GetIpForwardTable2's IPv4 table, as the program reads it.
struct ForwardRecord {
    unsigned IfIndex = 0;           // InterfaceIndex
    std::uint32_t Destination = 0;  // DestinationPrefix's address, network order
    unsigned PrefixLength = 0;
    std::uint32_t NextHop = 0;      // network order; 0 on the link
    std::uint32_t Metric = 0;       // the route's own metric, without the interface's
};

// The link kind of an adapter's IfType and TunnelType: Ethernet, Wi-Fi, or a tunnel (PPP, tunnels and the virtual
// adapters VPN clients install) that has no LAN behind it.
net::LinkKind LinkKindOf(unsigned ifType, unsigned tunnelType);

// The IPv4 default routes by the adapter they leave by, each with the metric Windows compares them by: the route's
// metric plus its interface's. Without a forwarding table (nullopt: it could not be read), each up adapter's
// gateways stand for its default routes, at the interface's metric.
net::RouteList DefaultRoutesOf(const std::vector<AdapterRecord>& adapters,
                               const std::optional<std::vector<ForwardRecord>>& forwardTable);

}  // namespace platform::win
