// UDP sockets on an ephemeral port, one per interface, that put questions to a link's multicast group:
// legacy-unicast mDNS by default, WS-Discovery with its own group.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/net/Descriptor.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

constexpr std::uint16_t MdnsPort = 5353;
// Room for the answers of a busy link, asked for each socket; the kernel grants at most its rmem_max.
constexpr int ReceiveBufferBytes = 1 << 20;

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
// loopback, unspecified, multicast nor broadcast.
bool UsableNeighbour(const MdnsLink& link, std::uint32_t address);

// An answer counts only when it comes from the subnet of the interface it arrived on, and for mDNS from a
// responder's port 5353 (RFC 6762 section 11): anything else may be forged from off the link. The receive loop
// applies it to every datagram.
bool FromGroupLink(const MdnsDatagram& datagram, const MdnsLink& link, const LinkGroup& group);

class MdnsSockets {
public:
    explicit MdnsSockets(std::vector<MdnsLink> links, LinkGroup group = MdnsGroup());
    MdnsSockets(const MdnsSockets&) = delete;
    MdnsSockets& operator=(const MdnsSockets&) = delete;

    // Sends to the group on every link; the number of links it went out on.
    int SendToGroup(const std::vector<std::uint8_t>& message);
    // Sends to a host's group port through the link the host is on (else the first); false when it could not be
    // sent.
    bool SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message);
    // The next datagram that passes FromGroupLink, or nullopt once the deadline has passed.
    std::optional<MdnsDatagram> Receive(std::chrono::steady_clock::time_point deadline);

private:
    struct Open {
        Descriptor Socket;
        MdnsLink Link;
    };
    // One read of a socket takes at most this many datagrams, so a sender faster than the loop cannot hold it.
    static constexpr std::size_t MaxDrain = 4096;
    std::vector<Open> m_sockets;
    LinkGroup m_group;
    std::deque<MdnsDatagram> m_queue;  // read, not yet handed out
    void Drain(int fd, const MdnsLink& link);
};

}  // namespace platform::net
