// ICMP messages and IP packets built byte by byte, as the echo sockets hand them over.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/net/EchoMatch.h"
#include "platform/net/InetAddr.h"

namespace echo_test {

using platform::net::EchoRequest;
using Bytes = std::vector<std::uint8_t>;

// IP protocol numbers, as the IP header carries them.
constexpr std::uint8_t ProtocolIcmp = 1;
constexpr std::uint8_t ProtocolTcp = 6;
constexpr std::uint8_t ProtocolUdp = 17;

inline const std::uint32_t Scanner = platform::net::InetAddr("198.18.7.10");
inline const std::uint32_t Probed = platform::net::InetAddr("198.18.7.21");
inline const std::uint32_t Other = platform::net::InetAddr("198.18.7.22");

inline EchoRequest Request()
{
    return {Probed, 0x4242, 0x0107, "EchoThis"};
}

inline Bytes Icmp(std::uint8_t type, std::uint8_t code, std::uint16_t id, std::uint16_t seq, const std::string& data)
{
    Bytes m(8 + data.size(), 0);
    m[0] = type;
    m[1] = code;
    m[4] = std::uint8_t(id >> 8);
    m[5] = std::uint8_t(id);
    m[6] = std::uint8_t(seq >> 8);
    m[7] = std::uint8_t(seq);
    std::copy(data.begin(), data.end(), m.begin() + 8);
    return m;
}

inline Bytes Ip(std::uint32_t source, std::uint32_t destination, const Bytes& payload, std::uint8_t ttl = 64,
                std::size_t optionBytes = 0, std::uint8_t protocol = ProtocolIcmp)
{
    const std::size_t header = 20 + optionBytes;
    Bytes p(header, 0);
    p[0] = static_cast<std::uint8_t>(0x40 | (header / 4));
    p[8] = ttl;
    p[9] = protocol;
    std::memcpy(p.data() + 12, &source, 4);
    std::memcpy(p.data() + 16, &destination, 4);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// An ICMP error from 'from' quoting our request as the IP layer sent it (header plus the first 8 bytes); with
// another quoted protocol, a packet of that protocol whose first 8 bytes look like our request.
inline Bytes Error(std::uint32_t from, std::uint8_t type, std::uint8_t code, const EchoRequest& quoted,
                   std::uint8_t quotedProtocol = ProtocolIcmp)
{
    Bytes request = Icmp(8, 0, quoted.Identifier, quoted.Sequence, quoted.Data);
    request.resize(8);
    Bytes body = Icmp(type, code, 0, 0, "");
    const Bytes inner = Ip(Scanner, quoted.Destination, request, 64, 0, quotedProtocol);
    body.resize(8 + inner.size());
    std::copy(inner.begin(), inner.end(), body.begin() + 8);
    return Ip(from, Scanner, body);
}

struct IcmpErrorCase {
    std::uint8_t Type;
    std::uint8_t Code;
    std::uint32_t Status;
};

// Every destination-unreachable code: the four about the network, the rest about the host; time exceeded, in
// transit or in reassembly, is a general failure.
inline const IcmpErrorCase IcmpErrors[] = {
    {3, 0, platform::EchoNetUnreachable},   {3, 1, platform::EchoHostUnreachable},
    {3, 2, platform::EchoHostUnreachable},  {3, 3, platform::EchoHostUnreachable},
    {3, 4, platform::EchoHostUnreachable},  {3, 5, platform::EchoHostUnreachable},
    {3, 6, platform::EchoNetUnreachable},   {3, 7, platform::EchoHostUnreachable},
    {3, 8, platform::EchoHostUnreachable},  {3, 9, platform::EchoNetUnreachable},
    {3, 10, platform::EchoHostUnreachable}, {3, 11, platform::EchoNetUnreachable},
    {3, 12, platform::EchoHostUnreachable}, {3, 13, platform::EchoHostUnreachable},
    {3, 14, platform::EchoHostUnreachable}, {3, 15, platform::EchoHostUnreachable},
    {11, 0, platform::EchoGeneralFailure},  {11, 1, platform::EchoGeneralFailure},
};

}  // namespace echo_test
