// getifaddrs gives addresses and, through its AF_PACKET entries, the hardware addresses and link types.
#include "platform/linux/Interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <cstring>
#include <map>

#include "platform/linux/LinkKind.h"

namespace platform::sys {

InterfaceList ListInterfaces()
{
    std::vector<InterfaceInfo> result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return result;
    std::map<std::string, std::array<std::uint8_t, 6>> macs;
    // One link entry per interface, however many addresses it has: its kind is worked out once, and only an
    // Ethernet-framed link is worth the two looks in /sys that tell Wi-Fi.
    std::map<std::string, net::LinkKind> kinds;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        const bool wireless = ll->sll_hatype == ARPHRD_ETHER && IsWireless(it->ifa_name);
        kinds[it->ifa_name] = LinkKindOf(ll->sll_hatype, it->ifa_flags, wireless);
        if (ll->sll_halen == 6) {
            std::array<std::uint8_t, 6> mac{};
            std::memcpy(mac.data(), ll->sll_addr, 6);
            macs[it->ifa_name] = mac;
        }
    }
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        InterfaceInfo info;
        info.Name = it->ifa_name;
        info.Index = ::if_nametoindex(it->ifa_name);
        info.Address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
        if (it->ifa_netmask)
            info.Netmask = reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr;
        info.Up = LinkIsUp(it->ifa_flags);
        info.Loopback = it->ifa_flags & IFF_LOOPBACK;
        info.Multicast = it->ifa_flags & IFF_MULTICAST;
        if (auto mac = macs.find(info.Name); mac != macs.end())
            info.Mac = mac->second;
        if (auto kind = kinds.find(info.Name); kind != kinds.end())
            info.Kind = kind->second;
        else
            info.Kind = LinkKindOf(ARPHRD_VOID, it->ifa_flags, false);  // no link entry: nothing says it is a LAN
        result.push_back(info);
    }
    ::freeifaddrs(list);
    return result;
}

std::optional<InterfaceInfo> InterfaceForNeighbour(std::uint32_t address)
{
    return net::InterfaceForNeighbour(ListInterfaces(), address);
}

}  // namespace platform::sys
