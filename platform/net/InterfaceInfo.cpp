// Subnet tests on the interface list, shared by every protocol that must stay on the link.
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

bool OnSubnet(const InterfaceInfo& info, std::uint32_t address)
{
    return info.Netmask != 0 && (info.Address & info.Netmask) == (address & info.Netmask);
}

std::optional<InterfaceInfo> InterfaceForNeighbour(const InterfaceList& interfaces, std::uint32_t address)
{
    for (const auto& info : interfaces)
        if (info.Up && !info.Loopback && OnSubnet(info, address))
            return info;
    return std::nullopt;
}

}  // namespace platform::net
