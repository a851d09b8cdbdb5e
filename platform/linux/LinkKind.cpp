// A tun device (WireGuard, OpenVPN's tun mode) has no hardware type of its own and is point-to-point, PPP and the
// IP tunnels have types of their own; a TAP device, a bridge or a veth is Ethernet to the kernel, as a virtual
// switch's adapter is to Windows. Only the default route tells those from the LAN, not their type.
#include "platform/linux/LinkKind.h"

#include <net/if.h>
#include <net/if_arp.h>

#include <filesystem>
#include <system_error>

namespace platform::sys {

net::LinkKind LinkKindOf(unsigned hardwareType, unsigned flags, bool wireless)
{
    // Loopback is told by its own flag, which every caller reads beside the kind.
    if (flags & IFF_POINTOPOINT)
        return net::LinkKind::Tunnel;
    switch (hardwareType) {
    case ARPHRD_ETHER:
        // A link without broadcast cannot reach its neighbours' ARP, whatever its frames look like.
        if (!(flags & IFF_BROADCAST))
            return net::LinkKind::Tunnel;
        return wireless ? net::LinkKind::WiFi : net::LinkKind::Ethernet;
    case ARPHRD_NONE:
    case ARPHRD_PPP:
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
        return net::LinkKind::Tunnel;
    default:
        return net::LinkKind::Other;
    }
}

bool LinkIsUp(unsigned flags)
{
    return (flags & IFF_UP) && (flags & IFF_RUNNING);
}

bool IsWireless(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const std::filesystem::path device = std::filesystem::path("/sys/class/net") / name;
    std::error_code error;
    return std::filesystem::exists(device / "phy80211", error) || std::filesystem::exists(device / "wireless", error);
}

}  // namespace platform::sys
