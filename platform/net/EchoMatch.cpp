// Every received message is untrusted: lengths are checked against the packet before any field is read.
#include "platform/net/EchoMatch.h"

#include <cstring>

#include "platform/net/Bytes.h"

namespace platform::net {

namespace {

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
constexpr std::uint8_t kProtocolIcmp = 1;
// Type, code, checksum, identifier and sequence take 8 bytes; the payload follows.
constexpr std::size_t kIcmpHeader = 8;
constexpr std::size_t kIpHeader = 20;

// The size test comes first, so memcmp never reads past either buffer; an empty request payload
// matches only an empty received one.
bool SamePayload(const std::uint8_t* data, std::size_t size, const EchoRequest& request)
{
    return size == request.Data.size() && std::memcmp(data, request.Data.data(), size) == 0;
}

}  // namespace

std::vector<std::uint8_t> EchoRequestMessage(const EchoRequest& request, bool withChecksum)
{
    // The zero fill leaves the code and checksum bytes at 0, and the checksum must be summed with
    // its own field still zero.
    std::vector<std::uint8_t> message(kIcmpHeader + request.Data.size(), 0);
    message[0] = kEchoRequest;
    // Identifier and sequence go out high byte first.
    message[4] = static_cast<std::uint8_t>(request.Identifier >> 8);
    message[5] = static_cast<std::uint8_t>(request.Identifier);
    message[6] = static_cast<std::uint8_t>(request.Sequence >> 8);
    message[7] = static_cast<std::uint8_t>(request.Sequence);
    std::memcpy(message.data() + kIcmpHeader, request.Data.data(), request.Data.size());
    if (withChecksum) {
        const std::uint16_t sum = InternetChecksum(message.data(), message.size());
        message[2] = static_cast<std::uint8_t>(sum >> 8);
        message[3] = static_cast<std::uint8_t>(sum);
    }
    return message;
}

std::uint32_t StatusOfIcmpError(std::uint8_t type, std::uint8_t code)
{
    // Any other type, time exceeded (11) among them, is a general failure.
    if (type != kDestinationUnreachable)
        return EchoGeneralFailure;
    // Network unreachable, unknown network, network prohibited, network unreachable for TOS.
    if (code == 0 || code == 6 || code == 9 || code == 11)
        return EchoNetUnreachable;
    // Every other code, such as 1 (host) or 3 (port), counts as host unreachable.
    return EchoHostUnreachable;
}

EchoVerdict MatchPingSocketMessage(const std::uint8_t* icmp, std::size_t size, std::uint32_t source,
                                   const EchoRequest& request)
{
    EchoVerdict verdict;
    // The size test precedes reading bytes 0 and 1.
    if (size < kIcmpHeader || icmp[0] != kEchoReply || icmp[1] != 0)
        return verdict;
    // The identifier at bytes 4-5 is not compared here.
    if (source != request.Destination || Read16(icmp + 6) != request.Sequence)
        return verdict;
    if (!SamePayload(icmp + kIcmpHeader, size - kIcmpHeader, request))
        return verdict;
    verdict.What = EchoVerdict::Reply;
    verdict.Source = source;
    verdict.Data = request.Data;
    return verdict;
}

EchoVerdict MatchRawPacket(const std::uint8_t* packet, std::size_t size, const EchoRequest& request)
{
    EchoVerdict verdict;
    // The size test guarantees bytes 0-19 exist before the version nibble and later fields are
    // read.
    if (size < kIpHeader || (packet[0] >> 4) != 4)
        return verdict;
    // The low nibble counts 32-bit words: 0x45 gives 20 bytes, 0x46 gives 24; below 5 is rejected
    // next.
    const std::size_t headerSize = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
    if (headerSize < kIpHeader || size < headerSize + kIcmpHeader)
        return verdict;
    std::uint32_t source = 0;
    // Bytes 12-15 are copied unconverted, so source stays in network order like Destination.
    std::memcpy(&source, packet + 12, 4);
    const std::uint8_t* icmp = packet + headerSize;
    const std::size_t icmpSize = size - headerSize;
    if (icmp[0] == kEchoReply && icmp[1] == 0) {
        if (source != request.Destination || Read16(icmp + 4) != request.Identifier
            || Read16(icmp + 6) != request.Sequence
            || !SamePayload(icmp + kIcmpHeader, icmpSize - kIcmpHeader, request))
            return verdict;
        verdict.What = EchoVerdict::Reply;
        verdict.Source = source;
        // TTL and TOS come from the outer IP header at bytes 8 and 1.
        verdict.Ttl = packet[8];
        verdict.Tos = packet[1];
        verdict.Data = request.Data;
        return verdict;
    }
    // Everything else, including our own echo request (type 8) looped back, is ignored.
    if (icmp[0] != kDestinationUnreachable && icmp[0] != kTimeExceeded)
        return verdict;
    // The error quotes our IP header and the first 8 bytes of our echo request.
    const std::uint8_t* inner = icmp + kIcmpHeader;
    const std::size_t innerSize = icmpSize - kIcmpHeader;
    if (innerSize < kIpHeader || (inner[0] >> 4) != 4)
        return verdict;
    const std::size_t innerHeader = static_cast<std::size_t>(inner[0] & 0x0F) * 4;
    // Byte 9 of the quoted header is its protocol; only a quoted ICMP packet can be our request.
    if (innerHeader < kIpHeader || innerSize < innerHeader + kIcmpHeader || inner[9] != kProtocolIcmp)
        return verdict;
    std::uint32_t innerDestination = 0;
    std::memcpy(&innerDestination, inner + 16, 4);
    const std::uint8_t* quoted = inner + innerHeader;
    // Only 8 bytes of the request are quoted, so the payload cannot be compared.
    if (innerDestination != request.Destination || quoted[0] != kEchoRequest
        || Read16(quoted + 4) != request.Identifier || Read16(quoted + 6) != request.Sequence)
        return verdict;
    verdict.What = EchoVerdict::Error;
    verdict.Status = StatusOfIcmpError(icmp[0], icmp[1]);
    // Source is whoever sent the error, such as a router, not the destination.
    verdict.Source = source;
    return verdict;
}

std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    // Sums big-endian 16-bit words; an odd last byte counts as a high byte: 01 02 03 sums 0x0102 +
    // 0x0300 = 0x0402.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>((data[i] << 8) | data[i + 1]);
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Folds carries back in: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

}  // namespace platform::net
