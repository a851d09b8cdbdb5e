// Blocking receive with poll() against a monotonic deadline; IP_PKTINFO tells which interface an answer came in on.
#include "platform/net/MdnsSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace platform::net {

namespace {

// Largest mDNS message (RFC 6762 section 17); a bigger datagram is cut and its tail ignored.
constexpr std::size_t MaxMessage = 9000;

Descriptor OpenSocket(const MdnsLink& link)
{
    Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const int fd = socket.Get();
    if (fd < 0)
        return socket;
    ip_mreqn outgoing{};
    outgoing.imr_ifindex = static_cast<int>(link.Index);
    outgoing.imr_address.s_addr = link.Addresses.front().Address;
    const int ttl = 255;  // what mDNS responders expect on link-local traffic
    const int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;  // ephemeral: legacy unicast, so a running mDNS daemon keeps port 5353
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof outgoing) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        socket.Reset();
    return socket;
}

bool SendOne(int fd, std::uint32_t address, const std::vector<std::uint8_t>& message)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address;
    to.sin_port = htons(MdnsPort);
    return ::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                    sizeof to) == static_cast<ssize_t>(message.size());
}

std::optional<MdnsDatagram> ReadOne(int fd)
{
    MdnsDatagram datagram;
    datagram.Bytes.resize(MaxMessage);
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
    datagram.Bytes.resize(static_cast<std::size_t>(got) < MaxMessage ? static_cast<std::size_t>(got) : MaxMessage);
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

std::vector<MdnsLink> QueryLinks(const std::vector<InterfaceInfo>& interfaces)
{
    std::map<unsigned, MdnsLink> byIndex;
    std::vector<unsigned> order;
    for (const auto& info : interfaces) {
        if (!info.Up || info.Loopback || !info.Multicast || info.Index == 0)
            continue;
        auto [it, added] = byIndex.try_emplace(info.Index);
        if (added) {
            it->second.Index = info.Index;
            order.push_back(info.Index);
        }
        it->second.Addresses.push_back(info);
    }
    std::vector<MdnsLink> links;
    for (unsigned index : order)
        links.push_back(byIndex[index]);
    return links;
}

bool OnLink(const MdnsLink& link, std::uint32_t address)
{
    for (const auto& info : link.Addresses)
        if (OnSubnet(info, address))
            return true;
    return false;
}

bool FromLink(const MdnsDatagram& datagram, const MdnsLink& link)
{
    return datagram.SourcePort == MdnsPort && datagram.ArrivalIndex == link.Index && OnLink(link, datagram.Source);
}

MdnsSockets::MdnsSockets(std::vector<MdnsLink> links)
{
    for (auto& link : links) {
        if (link.Addresses.empty())
            continue;
        if (Descriptor socket = OpenSocket(link); socket.IsOpen())
            m_sockets.push_back({std::move(socket), std::move(link)});
    }
}

int MdnsSockets::SendToGroup(const std::vector<std::uint8_t>& message)
{
    if (message.empty())
        return 0;
    int sent = 0;
    const std::uint32_t group = inet_addr("224.0.0.251");
    for (const auto& open : m_sockets)
        if (SendOne(open.Socket.Get(), group, message))
            ++sent;
    return sent;
}

bool MdnsSockets::SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message)
{
    return !m_sockets.empty() && !message.empty() && SendOne(m_sockets.front().Socket.Get(), host, message);
}

std::optional<MdnsDatagram> MdnsSockets::Receive(std::chrono::steady_clock::time_point deadline)
{
    if (m_sockets.empty())
        return std::nullopt;
    std::vector<pollfd> fds;
    for (const auto& open : m_sockets)
        fds.push_back({open.Socket.Get(), POLLIN, 0});
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLERR)))  // reading clears a pending error too
                continue;
            if (auto datagram = ReadOne(fds[i].fd); datagram && FromLink(*datagram, m_sockets[i].Link))
                return datagram;
        }
    }
}

}  // namespace platform::net
