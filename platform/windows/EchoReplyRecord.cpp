// The ICMP service reports silence through GetLastError; its IP_* codes are the seam's EchoStatus values already.
#include "platform/windows/EchoReplyRecord.h"

#include <algorithm>
#include <cstring>

namespace platform::win {

namespace {

// Win32 and Winsock codes the service has been seen to give instead of an IP_* status.
constexpr std::uint32_t ErrorAccessDenied = 5;
constexpr std::uint32_t WaitTimeout = 258;
constexpr std::uint32_t ErrorNetworkUnreachable = 1231;
constexpr std::uint32_t ErrorHostUnreachable = 1232;
constexpr std::uint32_t ErrorTimeout = 1460;
constexpr std::uint32_t WsaNetUnreachable = 10051;
constexpr std::uint32_t WsaHostUnreachable = 10065;

// IcmpSendEcho's documented limit on the request data.
constexpr std::size_t MaxRequestSize = 65500;

}  // namespace

bool EchoWorthSending(std::uint32_t destination, std::size_t requestSize)
{
    return destination != 0 && requestSize <= MaxRequestSize;
}

std::optional<std::size_t> ReplyDataOffset(std::uintptr_t buffer, std::size_t bufferSize, std::uintptr_t data,
                                           std::size_t dataSize)
{
    // Compared as numbers, since a stray pointer cannot be compared with the buffer's. A pointer before the buffer,
    // null included, wraps round to an offset past its end; the size is held against what is left, never added to
    // the pointer, so it cannot wrap round into the buffer either.
    const std::uintptr_t offset = data - buffer;
    if (offset > bufferSize || dataSize > bufferSize - offset)
        return std::nullopt;
    return static_cast<std::size_t>(offset);
}

std::uint32_t EchoStatusOfError(std::uint32_t lastError)
{
    if (lastError >= IpStatusFirst && lastError <= IpStatusLast)
        return lastError;
    switch (lastError) {
    case ErrorAccessDenied:
        return EchoNoPermission;
    case WaitTimeout:
    case ErrorTimeout:
        return EchoTimedOut;
    case ErrorNetworkUnreachable:
    case WsaNetUnreachable:
        return EchoNetUnreachable;
    case ErrorHostUnreachable:
    case WsaHostUnreachable:
        return EchoHostUnreachable;
    default:
        // No reason given (0) or one about the call itself (bad parameter, no memory): never an answer.
        return EchoGeneralFailure;
    }
}

std::uint32_t TakeEchoCall(const IcmpEchoCall& call, EchoReplyBuffer& reply)
{
    if (!call.Opened || call.Replies == 0) {
        reply.Status = EchoStatusOfError(call.LastError);
        return 0;
    }
    const IcmpReplyRecord& record = call.Reply;
    reply.Address = record.Address;
    reply.Status = record.Status;
    reply.RoundTripTime = record.RoundTripTime;
    reply.DataSize = record.DataSize;
    reply.Reserved = record.Reserved;
    reply.DataPointer = 0;
    reply.Ttl = record.Ttl;
    reply.Tos = record.Tos;
    reply.Flags = record.Flags;
    reply.OptionsSize = record.OptionsSize;
    reply.OptionsPointer = 0;
    std::memcpy(reply.Data.data(), record.Data.data(), std::min(record.Data.size(), reply.Data.size()));
    // One request goes out, so one reply at most is ours to report.
    return 1;
}

}  // namespace platform::win
