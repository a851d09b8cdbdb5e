// ICMP echo through an unprivileged ping socket, or a raw socket when ping sockets are not allowed to this process.
#include "platform/linux/IcmpEcho.h"

#include "platform/net/Bytes.h"
#include "platform/net/Descriptor.h"
#include "platform/net/EchoMatch.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace platform::sys {

using net::Descriptor;
using net::EchoRequest;
using net::EchoVerdict;
using net::Read16;
using net::StatusOfIcmpError;

namespace {

using Clock = std::chrono::steady_clock;

// ICMP types the raw socket's filter lets through, and the echo header a queued request starts with.
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kTimeExceeded = 11;
constexpr std::size_t kIcmpHeader = 8;

thread_local EchoPath lastPath = EchoPath::None;

std::uint16_t NextSequence()
{
    static std::atomic<std::uint16_t> sequence{static_cast<std::uint16_t>(std::random_device{}())};
    return sequence++;
}

std::uint32_t StatusOfErrno(int error)
{
    switch (error) {
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return EchoHostUnreachable;
    case ENETUNREACH:
    case ENETDOWN:
        return EchoNetUnreachable;
    default:
        return EchoGeneralFailure;
    }
}

std::optional<Descriptor> OpenEchoSocket(EchoPath& path, std::uint32_t& failure)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        path = EchoPath::Datagram;
        return std::optional<Descriptor>(std::in_place, fd);
    }
    int error = errno;
    // ping_group_range leaves us out (EACCES), or the kernel has no ping sockets: try the privileged way.
    if (error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == ESOCKTNOSUPPORT) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) {
            path = EchoPath::Raw;
            return std::optional<Descriptor>(std::in_place, fd);
        }
        error = errno;
    }
    failure = (error == EACCES || error == EPERM) ? EchoNoPermission : EchoGeneralFailure;
    return std::nullopt;
}

void Configure(int fd, EchoPath path)
{
    const int on = 1;
    if (path == EchoPath::Datagram) {
        // ICMP errors about our request arrive on the error queue; the TTL comes as ancillary data.
        ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
    } else {
        // Spare the receive queue the ICMP traffic that can never be ours.
        icmp_filter filter{};
        filter.data = ~((1u << kEchoReply) | (1u << kDestinationUnreachable) | (1u << kTimeExceeded));
        ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
}

// One message of a ping socket with its sender and ancillary data; the header points into this object's own buffers.
struct Incoming {
    std::uint8_t Data[2048];
    alignas(cmsghdr) char Control[512];
    sockaddr_in From{};
    iovec Io{};
    msghdr Header{};

    Incoming() = default;
    Incoming(const Incoming&) = delete;
    Incoming& operator=(const Incoming&) = delete;

    ssize_t Read(int fd, int flags)
    {
        Io = {Data, sizeof Data};
        Header = {};
        Header.msg_name = &From;
        Header.msg_namelen = sizeof From;
        Header.msg_iov = &Io;
        Header.msg_iovlen = 1;
        Header.msg_control = Control;
        Header.msg_controllen = sizeof Control;
        return ::recvmsg(fd, &Header, flags | MSG_DONTWAIT);
    }
};

// Reads one message of a ping socket's error queue; an error about our sequence ends the wait.
EchoVerdict ReadErrorQueue(int fd, const EchoRequest& request)
{
    EchoVerdict verdict;
    Incoming in;
    const ssize_t size = in.Read(fd, MSG_ERRQUEUE);
    if (size < 0)
        return verdict;
    // The queued data is our own request; only its sequence tells it is this one.
    if (static_cast<std::size_t>(size) < kIcmpHeader || Read16(in.Data + 6) != request.Sequence)
        return verdict;
    for (cmsghdr* c = CMSG_FIRSTHDR(&in.Header); c; c = CMSG_NXTHDR(&in.Header, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        verdict.What = EchoVerdict::Error;
        if (error.ee_origin == SO_EE_ORIGIN_ICMP) {
            verdict.Status = StatusOfIcmpError(error.ee_type, error.ee_code);
            const auto* offender = reinterpret_cast<const sockaddr_in*>(SO_EE_OFFENDER(
                reinterpret_cast<sock_extended_err*>(CMSG_DATA(c))));
            if (offender->sin_family == AF_INET)
                verdict.Source = offender->sin_addr.s_addr;
        } else {
            verdict.Status = StatusOfErrno(static_cast<int>(error.ee_errno));
        }
    }
    return verdict;
}

EchoVerdict ReadDatagram(int fd, const EchoRequest& request, int& error)
{
    Incoming in;
    const ssize_t size = in.Read(fd, 0);
    if (size < 0) {
        error = errno;
        return {};
    }
    EchoVerdict verdict =
        net::MatchPingSocketMessage(in.Data, static_cast<std::size_t>(size), in.From.sin_addr.s_addr, request);
    for (cmsghdr* c = CMSG_FIRSTHDR(&in.Header); c; c = CMSG_NXTHDR(&in.Header, c)) {
        if (c->cmsg_level != IPPROTO_IP)
            continue;
        if (c->cmsg_type == IP_TTL) {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            verdict.Ttl = static_cast<std::uint8_t>(ttl);
        } else if (c->cmsg_type == IP_TOS) {
            verdict.Tos = *reinterpret_cast<const std::uint8_t*>(CMSG_DATA(c));
        }
    }
    return verdict;
}

EchoVerdict ReadRaw(int fd, const EchoRequest& request, int& error)
{
    std::uint8_t data[2048];
    const ssize_t size = ::recv(fd, data, sizeof data, MSG_DONTWAIT);
    if (size < 0) {
        error = errno;
        return {};
    }
    return net::MatchRawPacket(data, static_cast<std::size_t>(size), request);
}

void FillReply(EchoReplyBuffer& reply, const EchoVerdict& verdict, Clock::duration elapsed)
{
    reply.Address = verdict.Source;
    reply.Status = EchoSuccess;
    reply.RoundTripTime =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    reply.DataSize = static_cast<std::uint16_t>(verdict.Data.size());
    reply.Ttl = verdict.Ttl;
    reply.Tos = verdict.Tos;
    reply.Flags = 0;
    reply.OptionsSize = 0;
    std::memcpy(reply.Data.data(), verdict.Data.data(), std::min(verdict.Data.size(), reply.Data.size()));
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
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
    if (destination == 0 || requestData.size() > 65000) {
        reply.Status = EchoGeneralFailure;
        return 0;
    }
    EchoPath path = EchoPath::None;
    std::uint32_t failure = EchoGeneralFailure;
    auto socket = OpenEchoSocket(path, failure);
    if (!socket) {
        reply.Status = failure;
        return 0;
    }
    lastPath = path;
    const int fd = socket->Get();
    Configure(fd, path);

    EchoRequest request;
    request.Destination = destination;
    request.Identifier = static_cast<std::uint16_t>(::getpid() ^ std::random_device{}());
    request.Sequence = NextSequence();
    request.Data = requestData;
    // The kernel fills in the identifier and checksum of a ping socket's request.
    const auto message = net::EchoRequestMessage(request, path == EchoPath::Raw);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    if (::sendto(fd, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        reply.Status = StatusOfErrno(errno);
        return 0;
    }

    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(remaining));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            reply.Status = EchoGeneralFailure;
            return 0;
        }
        if (ready == 0)
            continue;
        EchoVerdict verdict;
        int error = 0;
        if (path == EchoPath::Datagram && (watch.revents & POLLERR))
            verdict = ReadErrorQueue(fd, request);
        else if (watch.revents & POLLIN)
            verdict = path == EchoPath::Datagram ? ReadDatagram(fd, request, error) : ReadRaw(fd, request, error);
        else if (watch.revents & (POLLERR | POLLHUP | POLLNVAL))
            error = EIO;
        if (verdict.What == EchoVerdict::Reply) {
            FillReply(reply, verdict, Clock::now() - start);
            return 1;
        }
        if (verdict.What == EchoVerdict::Error) {
            reply.Status = verdict.Status;
            return 0;
        }
        if (error != 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINTR) {
            reply.Status = StatusOfErrno(error);
            return 0;
        }
    }
    reply.Status = EchoTimedOut;
    return 0;
}

}  // namespace platform::sys
