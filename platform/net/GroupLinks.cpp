// Only what the link itself says counts: the arrival interface and its subnets decide, never the datagram's claims.
#include "platform/net/GroupLinks.h"

#include <map>

#include "platform/net/InetAddr.h"

namespace platform::net {

LinkGroup MdnsGroup()
{
    // Largest mDNS message (RFC 6762 section 17).
    return {InetAddr("224.0.0.251"), MdnsPort, 255, true, 9000};
}

LinkGroup WsdLinkGroup()
{
    // SOAP-over-UDP: hop limit 1, answers from whatever port the responder sends on, and messages up to the
    // 32767 bytes wsdd accepts.
    return {InetAddr("239.255.255.250"), 3702, 1, false, 32767};
}

std::vector<MdnsLink> QueryLinks(const std::vector<InterfaceInfo>& interfaces)
{
    std::map<unsigned, MdnsLink> byIndex;
    std::vector<unsigned> order;
    for (const auto& info : interfaces) {
        if (!info.Up || info.Loopback || !info.Multicast || info.Index == 0)
            continue;
        auto [it, added] = byIndex.try_emplace(info.Index);
        if (added) {
            it->second.Index = info.Index;
            order.push_back(info.Index);
        }
        it->second.Addresses.push_back(info);
    }
    std::vector<MdnsLink> links;
    for (unsigned index : order)
        links.push_back(byIndex[index]);
    return links;
}

bool OnLink(const MdnsLink& link, std::uint32_t address)
{
    for (const auto& info : link.Addresses)
        if (OnSubnet(info, address))
            return true;
    return false;
}

bool UsableNeighbour(const MdnsLink& link, std::uint32_t address)
{
    const std::uint32_t host = HostOrder(address);
    if (host == 0 || (host >> 24) == 127 || host >= 0xE0000000u)
        return false;
    for (const auto& info : link.Addresses) {
        if (!OnSubnet(info, address))
            continue;
        const std::uint32_t hostPart = address & ~info.Netmask;
        // The subnet's own address and its broadcast name no host; on a /31 both ends are hosts (RFC 3021).
        const bool pointToPoint = HostOrder(~info.Netmask) <= 1;
        if (pointToPoint || (hostPart != 0 && hostPart != ~info.Netmask))
            return true;
    }
    return false;
}

bool FromGroupLink(const MdnsDatagram& datagram, const MdnsLink& link, const LinkGroup& group)
{
    if (group.AnswersFromPort && datagram.SourcePort != group.Port)
        return false;
    return datagram.ArrivalIndex == link.Index && OnLink(link, datagram.Source);
}

bool FromArrivalLink(const MdnsDatagram& datagram, const std::vector<MdnsLink>& links, const LinkGroup& group)
{
    for (const auto& link : links)
        if (link.Index == datagram.ArrivalIndex)
            return FromGroupLink(datagram, link, group);
    return false;
}

}  // namespace platform::net
