// The address the sweep starts from is chosen by net::ChooseAddress over this list, as on every OS.
#include "platform/windows/AdapterList.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::win {

namespace {

bool Ethernet(const std::vector<std::uint8_t>& address)
{
    return address.size() == 6 && std::any_of(address.begin(), address.end(), [](std::uint8_t b) { return b != 0; });
}

bool HasGateway(const AdapterRecord& adapter)
{
    return std::any_of(adapter.Gateways.begin(), adapter.Gateways.end(), [](std::uint32_t g) { return g != 0; });
}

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
            info.Index = adapter.IfIndex;
            info.Address = unicast.Address;
            info.Netmask = NetmaskOf(unicast.PrefixLength);
            info.Up = adapter.OperUp;
            info.Loopback = adapter.Loopback;
            info.Multicast = !adapter.NoMulticast;
            if (Ethernet(adapter.PhysicalAddress)) {
                std::array<std::uint8_t, 6> mac{};
                std::copy(adapter.PhysicalAddress.begin(), adapter.PhysicalAddress.end(), mac.begin());
                info.Mac = mac;
            }
            list.push_back(info);
        }
    }
    return list;
}

std::optional<std::string> DefaultRouteAdapter(const std::vector<AdapterRecord>& adapters)
{
    const AdapterRecord* best = nullptr;
    for (const auto& adapter : adapters) {
        if (!adapter.OperUp || adapter.Loopback || adapter.Unicast.empty() || !HasGateway(adapter))
            continue;
        if (!best || adapter.Ipv4Metric < best->Ipv4Metric)
            best = &adapter;
    }
    if (!best)
        return std::nullopt;
    return best->Name;
}

}  // namespace platform::win
