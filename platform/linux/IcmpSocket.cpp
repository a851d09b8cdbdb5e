// Linux's ICMP sockets: ping sockets report errors about a request on the error queue and the TTL as ancillary
// data; raw sockets hand over whole IP packets, errors quoting our request among them.
#include "platform/linux/IcmpSocket.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/filter.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/net/DeadlineWait.h"

namespace platform::sys {

namespace {

using Clock = std::chrono::steady_clock;

// The ICMP types that can answer an echo request: its reply, and the errors that quote it.
constexpr std::uint8_t kEchoReply = 0;
constexpr std::uint8_t kDestinationUnreachable = 3;
constexpr std::uint8_t kTimeExceeded = 11;

void Configure(int fd, EchoSocket::Kind kind)
{
    const int on = 1;
    if (kind == EchoSocket::Kind::Ping) {
        // ICMP errors about our request arrive on the error queue; the TTL comes as ancillary data.
        ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
        ::setsockopt(fd, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
    } else {
        // Spare the receive queue the ICMP traffic that can never be ours.
        icmp_filter filter{};
        filter.data = RawIcmpFilterMask();
        ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }
}

// One message with its sender and ancillary data; the header points into this object's own buffers.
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

}  // namespace

std::uint32_t RawIcmpFilterMask()
{
    return ~((1u << kEchoReply) | (1u << kDestinationUnreachable) | (1u << kTimeExceeded));
}

bool AttachReplyFilter(int fd, std::uint32_t destination, std::uint16_t identifier, std::uint16_t sequence)
{
    const std::uint32_t ours = std::uint32_t{identifier} << 16 | sequence;
    // Classic BPF loads fields in network order as numbers.
    const std::uint32_t from = ntohl(destination);
    sock_filter code[] = {
        BPF_STMT(BPF_LDX | BPF_B | BPF_MSH, 0),                  // X = the IP header's length
        BPF_STMT(BPF_LD | BPF_B | BPF_IND, 0),                   // A = ICMP type
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kEchoReply, 0, 4),   // not a reply: keep it
        BPF_STMT(BPF_LD | BPF_W | BPF_IND, 4),                   // A = identifier and sequence
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ours, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, 12),                  // A = source address
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, from, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFF),                   // keep the whole packet
        BPF_STMT(BPF_RET | BPF_K, 0),                            // drop it
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return ::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

std::unique_ptr<IcmpSocket> IcmpSocket::Open(std::uint32_t& failure, const SocketOpener& open)
{
    // The ping socket first; which errno means "no ping socket here, a raw one may do", as iputils' ping has
    // collected them:
    // - EACCES: the process's groups lie outside net.ipv4.ping_group_range (the kernel's default "1 0" admits
    //   nobody; systemd's defaults, which Debian keeps, open it to every group).
    // - EAFNOSUPPORT: kernels without IPv4 ping sockets that say so by family, such as OpenVZ's 2.6.32
    //   (042stab113 and others).
    // - EPROTONOSUPPORT: kernels without ping sockets that say so by protocol: those before 3.0, and a
    //   Debian 9 container on a 4.10 kernel.
    // Beyond iputils' list, EPERM: a seccomp filter or security module that refuses the ping socket may still
    // allow the raw one. Any other errno (EMFILE, ENOBUFS, ...) is not about ping sockets at all.
    Descriptor socket(open(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    Kind kind = Kind::Ping;
    int error = errno;
    if (!socket.IsOpen()
        && (error == EACCES || error == EAFNOSUPPORT || error == EPROTONOSUPPORT || error == EPERM)) {
        socket = Descriptor(open(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
        kind = Kind::Raw;
        error = errno;
    }
    // A raw socket needs CAP_NET_RAW: EPERM without it, EACCES from a security module.
    if (!socket.IsOpen()) {
        failure = (error == EACCES || error == EPERM) ? EchoNoPermission : EchoGeneralFailure;
        return nullptr;
    }
    Configure(socket.Get(), kind);
    return std::unique_ptr<IcmpSocket>(new IcmpSocket(std::move(socket), kind));
}

IcmpSocket::IcmpSocket(Descriptor socket, Kind kind) : m_socket(std::move(socket)), m_kind(kind) {}

int IcmpSocket::Send(std::uint32_t destination, const std::vector<std::uint8_t>& message)
{
    // A raw socket sees every ICMP message of the host. Left to queue them all, a burst of other echo replies in one
    // probe window (a flood, another program's pings) fills its receive buffer, about 350 short packets by default,
    // and the kernel drops our reply with the rest. What queued before the filter took hold is read away here.
    if (m_kind == Kind::Raw && message.size() >= 8
        && AttachReplyFilter(m_socket.Get(), destination, static_cast<std::uint16_t>(message[4] << 8 | message[5]),
                             static_cast<std::uint16_t>(message[6] << 8 | message[7]))) {
        Incoming stale;
        while (stale.Read(m_socket.Get(), 0) >= 0) {
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    if (::sendto(m_socket.Get(), message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to) < 0)
        return errno;
    return 0;
}

EchoSocket::Ready IcmpSocket::Wait(Clock::time_point deadline)
{
    Ready ready = Ready::Deadline;
    const auto look = [&](int milliseconds) {
        pollfd watch{m_socket.Get(), POLLIN, 0};
        const int polled = ::poll(&watch, 1, milliseconds);
        if (polled == 0 || (polled < 0 && errno == EINTR))
            return net::WaitResult::Deadline;  // not yet: waited again with what is left
        if (polled < 0)
            ready = Ready::Failed;
        else if (m_kind == Kind::Ping && (watch.revents & POLLERR))
            ready = Ready::QueuedError;
        else if (watch.revents & POLLIN)
            ready = Ready::Message;
        else
            ready = Ready::Failed;
        return ready == Ready::Failed ? net::WaitResult::Failed : net::WaitResult::Ready;
    };
    // First what is there already, without waiting: a process not scheduled for a while (a loaded machine) may come
    // back past the deadline with the reply queued since long before it, and the wait alone would not look.
    if (look(0) != net::WaitResult::Deadline)
        return ready;
    net::WaitUntil(deadline, look);
    return ready;
}

std::optional<EchoArrival> IcmpSocket::Receive(int& error)
{
    Incoming in;
    const ssize_t size = in.Read(m_socket.Get(), 0);
    if (size < 0) {
        error = errno;
        return std::nullopt;
    }
    EchoArrival arrival;
    arrival.Bytes.assign(in.Data, in.Data + size);
    arrival.Source = in.From.sin_addr.s_addr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&in.Header); c; c = CMSG_NXTHDR(&in.Header, c)) {
        if (c->cmsg_level != IPPROTO_IP)
            continue;
        if (c->cmsg_type == IP_TTL) {
            int ttl = 0;
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            arrival.Ttl = static_cast<std::uint8_t>(ttl);
        } else if (c->cmsg_type == IP_TOS) {
            arrival.Tos = *reinterpret_cast<const std::uint8_t*>(CMSG_DATA(c));
        }
    }
    return arrival;
}

std::optional<QueuedEchoError> IcmpSocket::ReadQueuedError()
{
    Incoming in;
    const ssize_t size = in.Read(m_socket.Get(), MSG_ERRQUEUE);
    if (size < 0)
        return std::nullopt;
    for (cmsghdr* c = CMSG_FIRSTHDR(&in.Header); c; c = CMSG_NXTHDR(&in.Header, c)) {
        if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR
            || c->cmsg_len < CMSG_LEN(sizeof(sock_extended_err)))
            continue;
        sock_extended_err error{};
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        QueuedEchoError queued;
        queued.Request.assign(in.Data, in.Data + size);
        queued.FromIcmp = error.ee_origin == SO_EE_ORIGIN_ICMP;
        queued.IcmpType = error.ee_type;
        queued.IcmpCode = error.ee_code;
        queued.LocalError = static_cast<int>(error.ee_errno);
        return queued;
    }
    return std::nullopt;
}

}  // namespace platform::sys
