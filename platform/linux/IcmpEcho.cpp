// ICMP echo through an unprivileged ping socket, or a raw socket when ping sockets are not allowed to this process.
#include "platform/linux/IcmpEcho.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "platform/linux/IcmpSocket.h"
#include "platform/linux/EchoExchange.h"

namespace platform::sys {

namespace {

thread_local EchoPath lastPath = EchoPath::None;

std::uint16_t NextSequence()
{
    static std::atomic<std::uint16_t> sequence{static_cast<std::uint16_t>(std::random_device{}())};
    return sequence++;
}

// Each identifier is still drawn from the system's randomness, from a source opened once per thread: opened anew for
// every echo, it showed in a sweep's profile.
std::uint16_t RandomIdentifier()
{
    thread_local std::random_device random;
    return static_cast<std::uint16_t>(random());
}

}  // namespace

EchoPath LastEchoPath()
{
    return lastPath;
}

const char* EchoPathName(EchoPath path)
{
    switch (path) {
    case EchoPath::Datagram:
        return "datagram";
    case EchoPath::Raw:
        return "raw";
    default:
        return "none";
    }
}

std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                       int timeoutMs)
{
    lastPath = EchoPath::None;
    if (destination == 0 || requestData.size() > 65000) {
        reply.Status = EchoGeneralFailure;
        return 0;
    }
    std::uint32_t failure = EchoGeneralFailure;
    const auto socket = IcmpSocket::Open(failure);
    if (!socket) {
        reply.Status = failure;
        return 0;
    }
    lastPath = socket->Type() == EchoSocket::Kind::Raw ? EchoPath::Raw : EchoPath::Datagram;
    net::EchoRequest request;
    request.Destination = destination;
    request.Identifier = static_cast<std::uint16_t>(::getpid() ^ RandomIdentifier());
    request.Sequence = NextSequence();
    request.Data = requestData;
    return ExchangeEcho(*socket, request, reply, timeoutMs);
}

}  // namespace platform::sys
