// ICMP echo through an unprivileged ping socket, or a raw socket when ping sockets are not allowed to this process.
#include "platform/linux/IcmpEcho.h"

#include "platform/net/Descriptor.h"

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

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kEchoRequest = 8;
constexpr std::uint8_t kTimeExceeded = 11;
constexpr std::size_t kIcmpHeader = 8;

thread_local EchoPath lastPath = EchoPath::None;

std::uint16_t Read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint16_t NextSequence()
{
    static std::atomic<std::uint16_t> sequence{static_cast<std::uint16_t>(std::random_device{}())};
    return sequence++;
}

std::uint32_t StatusOfIcmpError(std::uint8_t type, std::uint8_t code)
{
    if (type != kDestinationUnreachable)
        return EchoGeneralFailure;
    // Network unreachable, unknown network, network prohibited, network unreachable for TOS.
    if (code == 0 || code == 6 || code == 9 || code == 11)
        return EchoNetUnreachable;
    return EchoHostUnreachable;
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

std::vector<std::uint8_t> EchoMessage(const EchoRequest& request, bool withChecksum)
{
    std::vector<std::uint8_t> message(kIcmpHeader + request.Data.size(), 0);
    message[0] = kEchoRequest;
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

bool SamePayload(const std::uint8_t* data, std::size_t size, const EchoRequest& request)
{
    return size == request.Data.size() && std::memcmp(data, request.Data.data(), size) == 0;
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
        MatchPingSocketMessage(in.Data, static_cast<std::size_t>(size), in.From.sin_addr.s_addr, request);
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
    return MatchRawPacket(data, static_cast<std::size_t>(size), request);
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

EchoVerdict MatchPingSocketMessage(const std::uint8_t* icmp, std::size_t size, std::uint32_t source,
                                   const EchoRequest& request)
{
    EchoVerdict verdict;
    if (size < kIcmpHeader || icmp[0] != kEchoReply || icmp[1] != 0)
        return verdict;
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
    if (size < 20 || (packet[0] >> 4) != 4)
        return verdict;
    const std::size_t headerSize = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
    if (headerSize < 20 || size < headerSize + kIcmpHeader)
        return verdict;
    std::uint32_t source = 0;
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
        verdict.Ttl = packet[8];
        verdict.Tos = packet[1];
        verdict.Data = request.Data;
        return verdict;
    }
    if (icmp[0] != kDestinationUnreachable && icmp[0] != kTimeExceeded)
        return verdict;
    // The error quotes our IP header and the first 8 bytes of our echo request.
    const std::uint8_t* inner = icmp + kIcmpHeader;
    const std::size_t innerSize = icmpSize - kIcmpHeader;
    if (innerSize < 20 || (inner[0] >> 4) != 4)
        return verdict;
    const std::size_t innerHeader = static_cast<std::size_t>(inner[0] & 0x0F) * 4;
    if (innerHeader < 20 || innerSize < innerHeader + kIcmpHeader || inner[9] != IPPROTO_ICMP)
        return verdict;
    std::uint32_t innerDestination = 0;
    std::memcpy(&innerDestination, inner + 16, 4);
    const std::uint8_t* quoted = inner + innerHeader;
    if (innerDestination != request.Destination || quoted[0] != kEchoRequest
        || Read16(quoted + 4) != request.Identifier || Read16(quoted + 6) != request.Sequence)
        return verdict;
    verdict.What = EchoVerdict::Error;
    verdict.Status = StatusOfIcmpError(icmp[0], icmp[1]);
    verdict.Source = source;
    return verdict;
}

std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>((data[i] << 8) | data[i + 1]);
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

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
    const auto message = EchoMessage(request, path == EchoPath::Raw);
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
