// UDP sockets on an ephemeral port, one per interface, that put legacy-unicast mDNS questions on the link.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/Descriptor.h"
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
};

// Up, multicast-capable, non-loopback interfaces, one entry per interface however many addresses it has.
std::vector<MdnsLink> QueryLinks(const std::vector<InterfaceInfo>& interfaces);

// True when address lies on the subnet of one of link's addresses.
bool OnLink(const MdnsLink& link, std::uint32_t address);

// An answer counts only when it comes from a responder's port 5353 on the subnet of the interface it
// arrived on (RFC 6762 section 11): anything else may be forged from off the link.
bool FromLink(const MdnsDatagram& datagram, const MdnsLink& link);

class MdnsSockets {
public:
    explicit MdnsSockets(std::vector<MdnsLink> links);
    MdnsSockets(const MdnsSockets&) = delete;
    MdnsSockets& operator=(const MdnsSockets&) = delete;

    // Sends to 224.0.0.251:5353 on every link; the number of links it went out on.
    int SendToGroup(const std::vector<std::uint8_t>& message);
    // Sends to a host's port 5353 through the first link; false when it could not be sent.
    bool SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message);
    // The next datagram that passes FromLink, or nullopt once the deadline has passed.
    std::optional<MdnsDatagram> Receive(std::chrono::steady_clock::time_point deadline);

private:
    struct Open {
        Descriptor Socket;
        MdnsLink Link;
    };
    std::vector<Open> m_sockets;
};

}  // namespace platform::net
