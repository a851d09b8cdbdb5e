// Blocking receive with poll() against a monotonic deadline; IP_PKTINFO tells which interface an answer came in on.
#include "platform/net/MdnsSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::net {

namespace {

Descriptor OpenSocket(const MdnsLink& link, const LinkGroup& group)
{
    Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = socket.Get();
    if (fd < 0)
        return socket;
    ip_mreqn outgoing{};
    outgoing.imr_ifindex = static_cast<int>(link.Index);
    outgoing.imr_address.s_addr = link.Addresses.front().Address;
    const int ttl = 255;
    const int multicastTtl = group.MulticastTtl;
    const int on = 1;
    // A browse is answered by every responder of the link within a few milliseconds, a flood by hundreds of
    // datagrams: the default buffer (about 200 KB) overflows long before the loop has read it. The kernel keeps
    // what it may grant an unprivileged process (rmem_max), so a refusal is no reason to give up the socket.
    const int receiveBuffer = ReceiveBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;  // ephemeral: legacy unicast, so a running mDNS daemon keeps port 5353
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof outgoing) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &multicastTtl, sizeof multicastTtl) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        socket.Reset();
    return socket;
}

bool SendOne(int fd, std::uint32_t address, std::uint16_t port, const std::vector<std::uint8_t>& message)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(port);
    return ::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                    sizeof to) == static_cast<ssize_t>(message.size());
}

std::optional<MdnsDatagram> ReadOne(int fd, std::size_t maxMessage)
{
    MdnsDatagram datagram;
    datagram.Bytes.resize(maxMessage);
    sockaddr_in from{};
    iovec iov{datagram.Bytes.data(), datagram.Bytes.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(fd, &msg, MSG_DONTWAIT);
    if (got < 0 || from.sin_family != AF_INET)
        return std::nullopt;
    datagram.Bytes.resize(std::min(static_cast<std::size_t>(got), maxMessage));
    datagram.Source = from.sin_addr.s_addr;
    datagram.SourcePort = ntohs(from.sin_port);
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info{};
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            datagram.ArrivalIndex = static_cast<unsigned>(info.ipi_ifindex);
        }
    return datagram;
}

}  // namespace

MdnsSockets::MdnsSockets(std::vector<MdnsLink> links, LinkGroup group) : m_group(group)
{
    for (auto& link : links) {
        if (link.Addresses.empty())
            continue;
        if (Descriptor socket = OpenSocket(link, m_group); socket.IsOpen())
            m_sockets.push_back({std::move(socket), std::move(link)});
    }
}

int MdnsSockets::SendToGroup(const std::vector<std::uint8_t>& message)
{
    if (message.empty())
        return 0;
    int sent = 0;
    for (const auto& open : m_sockets)
        if (SendOne(open.Socket.Get(), m_group.Address, m_group.Port, message))
            ++sent;
    return sent;
}

bool MdnsSockets::SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message)
{
    return !m_sockets.empty() && !message.empty() && SendOne(m_sockets.front().Socket.Get(), host, m_group.Port, message);
}

std::optional<MdnsDatagram> MdnsSockets::Receive(std::chrono::steady_clock::time_point deadline)
{
    if (m_sockets.empty())
        return std::nullopt;
    std::vector<pollfd> fds;
    for (const auto& open : m_sockets)
        fds.push_back({open.Socket.Get(), POLLIN, 0});
    while (m_queue.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLERR))  // reading clears a pending error too
                Drain(fds[i].fd, m_sockets[i].Link);
    }
    MdnsDatagram datagram = std::move(m_queue.front());
    m_queue.pop_front();
    return datagram;
}

// Everything the socket holds is taken at once, before any of it is parsed: parsing a big answer takes longer
// than the link needs to fill the buffer again.
void MdnsSockets::Drain(int fd, const MdnsLink& link)
{
    for (std::size_t read = 0; read < MaxDrain; ++read) {
        errno = 0;
        auto datagram = ReadOne(fd, m_group.MaxDatagram);
        if (datagram) {
            if (FromGroupLink(*datagram, link, m_group))
                m_queue.push_back(std::move(*datagram));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        }
        // Anything else (an ICMP error the socket had queued, which the read has cleared, or a datagram not
        // from IPv4) is no reason to leave the rest unread.
    }
}

}  // namespace platform::net
