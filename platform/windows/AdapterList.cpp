// The address the sweep starts from is chosen by net::ChooseAddress over this list, as on every OS.
#include "platform/windows/AdapterList.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::win {

namespace {

// ipifcons.h's values, spelled here so the decisions build and are tested on every OS.
constexpr unsigned IfTypeEthernet = 6;    // IF_TYPE_ETHERNET_CSMACD, virtual switches' adapters among them
constexpr unsigned IfTypeIeee80211 = 71;  // IF_TYPE_IEEE80211
constexpr unsigned IfTypePpp = 23;        // IF_TYPE_PPP
constexpr unsigned IfTypePropVirtual = 53;  // IF_TYPE_PROP_VIRTUAL: WireGuard's and other VPNs' adapters
constexpr unsigned IfTypeTunnel = 131;    // IF_TYPE_TUNNEL
constexpr unsigned TunnelTypeNone = 0;    // TUNNEL_TYPE_NONE

}  // namespace

std::uint32_t NetmaskOf(unsigned prefixLength)
{
    unsigned bits = std::min(prefixLength, 32u);
    std::array<std::uint8_t, 4> octets{};
    for (auto& octet : octets) {
        const unsigned here = std::min(bits, 8u);
        octet = static_cast<std::uint8_t>(0xFF00 >> here);
        bits -= here;
    }
    std::uint32_t mask = 0;
    std::memcpy(&mask, octets.data(), sizeof mask);  // network order: the octets as they stand in memory
    return mask;
}

net::InterfaceList InterfacesOf(const std::vector<AdapterRecord>& adapters)
{
    net::InterfaceList list;
    for (const auto& adapter : adapters) {
        for (const auto& unicast : adapter.Unicast) {
            net::InterfaceInfo info;
            info.Name = adapter.Name;
            info.FriendlyName = adapter.FriendlyName;
            info.Index = adapter.IfIndex;
            info.Kind = LinkKindOf(adapter.IfType, adapter.TunnelType);
            info.Address = unicast.Address;
            info.Netmask = NetmaskOf(unicast.PrefixLength);
            info.Up = adapter.OperUp;
            info.Loopback = adapter.Loopback;
            info.Multicast = !adapter.NoMulticast;
            info.Mac = net::EthernetMac(adapter.PhysicalAddress);
            list.push_back(info);
        }
    }
    return list;
}

net::LinkKind LinkKindOf(unsigned ifType, unsigned tunnelType)
{
    if (tunnelType != TunnelTypeNone)
        return net::LinkKind::Tunnel;
    switch (ifType) {
    case IfTypeEthernet: return net::LinkKind::Ethernet;
    case IfTypeIeee80211: return net::LinkKind::WiFi;
    case IfTypePpp:
    case IfTypePropVirtual:
    case IfTypeTunnel: return net::LinkKind::Tunnel;
    default: return net::LinkKind::Other;
    }
}

net::RouteList DefaultRoutesOf(const std::vector<AdapterRecord>& adapters,
                               const std::optional<std::vector<ForwardRecord>>& forwardTable)
{
    net::RouteList routes;
    if (forwardTable) {
        for (const auto& row : *forwardTable) {
            if (row.PrefixLength != 0 || row.Destination != 0)
                continue;
            const auto adapter = std::find_if(adapters.begin(), adapters.end(),
                                              [&](const AdapterRecord& a) { return a.IfIndex == row.IfIndex; });
            if (adapter == adapters.end() || !adapter->OperUp)
                continue;
            // Windows ranks routes by the route's metric plus the interface's (automatic metric included).
            routes.push_back({adapter->Name, row.Metric + adapter->Ipv4Metric, row.NextHop});
        }
        return routes;
    }
    for (const auto& adapter : adapters)
        if (adapter.OperUp)
            for (const std::uint32_t gateway : adapter.Gateways)
                if (gateway != 0)
                    routes.push_back({adapter.Name, adapter.Ipv4Metric, gateway});
    return routes;
}

}  // namespace platform::win
