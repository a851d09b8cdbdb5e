// Subnet tests on the interface list, shared by every protocol that must stay on the link.
#include "platform/net/InterfaceInfo.h"

#include <algorithm>

namespace platform::net {

std::optional<std::array<std::uint8_t, 6>> EthernetMac(const std::vector<std::uint8_t>& address)
{
    // An address that is not exactly 6 bytes long, or is 6 zero bytes, gives nullopt.
    if (address.size() != 6 || std::all_of(address.begin(), address.end(), [](std::uint8_t b) { return b == 0; }))
        return std::nullopt;
    std::array<std::uint8_t, 6> mac{};
    std::copy(address.begin(), address.end(), mac.begin());
    return mac;
}

bool OnSubnet(const InterfaceInfo& info, std::uint32_t address)
{
    return info.Netmask != 0 && (info.Address & info.Netmask) == (address & info.Netmask);
}

std::optional<InterfaceInfo> InterfaceForNeighbour(const InterfaceList& interfaces, std::uint32_t address)
{
    // When subnets overlap, the first matching interface in list order wins.
    for (const auto& info : interfaces)
        if (info.Up && !info.Loopback && OnSubnet(info, address))
            return info;
    return std::nullopt;
}

bool IsLanLink(const InterfaceInfo& info)
{
    return info.Up && !info.Loopback && (info.Kind == LinkKind::Ethernet || info.Kind == LinkKind::WiFi);
}

std::string LinkLabel(const InterfaceInfo& info)
{
    if (!info.FriendlyName.empty())
        return info.FriendlyName;
    const char* kind = "";
    switch (info.Kind) {
    case LinkKind::Ethernet: kind = "Ethernet"; break;
    case LinkKind::WiFi: kind = "Wi-Fi"; break;
    case LinkKind::Tunnel: kind = "Túnel"; break;
    case LinkKind::Other: kind = ""; break;
    }
    // Loopback overrides the kind's word; a non-loopback Other leaves just Name.
    if (info.Loopback)
        kind = "Bucle local";
    if (*kind == '\0')
        return info.Name;
    // An interface without a Name is labelled by its kind alone.
    return info.Name.empty() ? std::string(kind) : std::string(kind) + " " + info.Name;
}

std::string LinkLabelOf(const InterfaceList& interfaces, std::uint32_t address)
{
    // Matches the interface's own address exactly, and the first one in list order wins.
    for (const auto& info : interfaces)
        if (info.Address == address)
            return LinkLabel(info);
    return {};
}

}  // namespace platform::net
