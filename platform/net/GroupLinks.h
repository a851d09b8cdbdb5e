// The links a multicast question goes out on, the group it goes to, and which datagrams count as its answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net/InterfaceInfo.h"

namespace platform::net {

constexpr std::uint16_t MdnsPort = 5353;

// The addresses of one interface that queries go out on.
struct MdnsLink {
    unsigned Index = 0;
    std::vector<InterfaceInfo> Addresses;
};

// A datagram one of our sockets received.
struct MdnsDatagram {
    std::vector<std::uint8_t> Bytes;
    std::uint32_t Source = 0;      // network order
    std::uint16_t SourcePort = 0;  // host order
    unsigned ArrivalIndex = 0;     // interface it came in on
    std::uint16_t LocalPort = 0;   // host order: the port of ours it came to, where the receiver has several
};

// The group the questions go to and what its answers look like.
struct LinkGroup {
    std::uint32_t Address = 0;      // network order
    std::uint16_t Port = 0;         // host order
    int MulticastTtl = 255;         // what mDNS responders expect on link-local traffic
    bool AnswersFromPort = true;    // answers come from Port (mDNS); otherwise from any port
    std::size_t MaxDatagram = 9000; // a bigger datagram is cut and its tail ignored
};

LinkGroup MdnsGroup();
LinkGroup WsdLinkGroup();

// Up, multicast-capable, non-loopback interfaces, one entry per interface however many addresses it has.
std::vector<MdnsLink> QueryLinks(const std::vector<InterfaceInfo>& interfaces);

// True when address lies on the subnet of one of link's addresses.
bool OnLink(const MdnsLink& link, std::uint32_t address);

// An address a browse or lookup may hand out for a neighbour on link: on one of its subnets, and neither
// loopback, unspecified, multicast, the subnet's own address nor its broadcast.
bool UsableNeighbour(const MdnsLink& link, std::uint32_t address);

// An answer counts only when it comes from the subnet of the interface it arrived on, and for mDNS from a
// responder's port 5353 (RFC 6762 section 11): anything else may be forged from off the link. The receive loop
// applies it to every datagram.
bool FromGroupLink(const MdnsDatagram& datagram, const MdnsLink& link, const LinkGroup& group);

// FromGroupLink for the link among links that the datagram arrived on; false when it came in on none of them. One
// socket serves every link, so the arrival interface is what says which link's subnets it is judged by.
bool FromArrivalLink(const MdnsDatagram& datagram, const std::vector<MdnsLink>& links, const LinkGroup& group);

}  // namespace platform::net
