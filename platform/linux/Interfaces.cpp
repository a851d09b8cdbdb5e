// getifaddrs gives addresses and, through its AF_PACKET entries, the hardware addresses.
#include "platform/linux/Interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace platform::sys {

InterfaceList ListInterfaces()
{
    std::vector<InterfaceInfo> result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return result;
    std::map<std::string, std::array<std::uint8_t, 6>> macs;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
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
        info.Up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
        info.Loopback = it->ifa_flags & IFF_LOOPBACK;
        info.Multicast = it->ifa_flags & IFF_MULTICAST;
        if (auto mac = macs.find(info.Name); mac != macs.end())
            info.Mac = mac->second;
        result.push_back(info);
    }
    ::freeifaddrs(list);
    return result;
}

std::optional<std::string> DefaultRouteInterface()
{
    // /proc/net/route lists the main table; a destination and mask of 0 is the default route.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refcnt, use, metric, mask;
        if (!(fields >> name >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask))
            continue;
        if (destination == "00000000" && mask == "00000000")
            return name;
    }
    return std::nullopt;
}

std::optional<InterfaceInfo> InterfaceForNeighbour(std::uint32_t address)
{
    return net::InterfaceForNeighbour(ListInterfaces(), address);
}

}  // namespace platform::sys
