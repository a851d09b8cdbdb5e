// ICMP messages and IP packets built byte by byte, as the echo sockets hand them over.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/EchoMatch.h"
#include "platform/net/InetAddr.h"

namespace echo_test {

using platform::net::EchoRequest;
using Bytes = std::vector<std::uint8_t>;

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
                std::size_t optionBytes = 0)
{
    const std::size_t header = 20 + optionBytes;
    Bytes p(header, 0);
    p[0] = static_cast<std::uint8_t>(0x40 | (header / 4));
    p[8] = ttl;
    p[9] = 1;  // ICMP
    std::memcpy(p.data() + 12, &source, 4);
    std::memcpy(p.data() + 16, &destination, 4);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// An ICMP error from 'from' quoting our request as the IP layer sent it (header plus the first 8 bytes).
inline Bytes Error(std::uint32_t from, std::uint8_t type, std::uint8_t code, const EchoRequest& quoted)
{
    Bytes request = Icmp(8, 0, quoted.Identifier, quoted.Sequence, quoted.Data);
    request.resize(8);
    Bytes body = Icmp(type, code, 0, 0, "");
    const Bytes inner = Ip(Scanner, quoted.Destination, request);
    body.resize(8 + inner.size());
    std::copy(inner.begin(), inner.end(), body.begin() + 8);
    return Ip(from, Scanner, body);
}

}  // namespace echo_test
