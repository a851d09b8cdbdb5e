// What an ICMP echo request is on the wire, and which received message answers it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform::net {

// What one echo request was, to tell its reply from everything else that arrives.
struct EchoRequest {
    std::uint32_t Destination = 0;  // network order
    std::uint16_t Identifier = 0;   // a ping socket replaces it with its own
    std::uint16_t Sequence = 0;
    std::string Data;
};

// What one received message means for that request.
struct EchoVerdict {
    enum Kind { Ignore, Reply, Error } What = Ignore;
    std::uint32_t Status = 0;  // for Error: the EchoStatus it maps to
    std::uint32_t Source = 0;  // network order
    std::uint8_t Ttl = 0;
    std::uint8_t Tos = 0;
    std::string Data;
};

// The echo request message; a ping socket fills in identifier and checksum itself, a raw socket sends it as is.
std::vector<std::uint8_t> EchoRequestMessage(const EchoRequest& request, bool withChecksum);

// A message as a ping socket hands it over: the ICMP message without its IP header. The kernel delivers
// only echo replies to our identifier, so sequence, payload and sender decide.
EchoVerdict MatchPingSocketMessage(const std::uint8_t* icmp, std::size_t size, std::uint32_t source,
                                   const EchoRequest& request);
// A packet as a raw socket hands it over, IP header included. A raw socket sees every ICMP message of the
// host: our reply, an error quoting our request, or traffic that is not ours (other pings, our own request
// looped back when we probe ourselves).
EchoVerdict MatchRawPacket(const std::uint8_t* packet, std::size_t size, const EchoRequest& request);

// The echo status an ICMP error of this type and code stands for.
std::uint32_t StatusOfIcmpError(std::uint8_t type, std::uint8_t code);

// The Internet checksum of an ICMP message.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size);

}  // namespace platform::net
