// One socket for every link, so a browse waits on a single socket and needs no event loop: each link's questions
// go out after the socket is pointed at that link, and the interface each answer arrived on tells the links apart.
#include "platform/net/MdnsSockets.h"

#include <utility>

#include <QNetworkInterface>
#include <QVariant>

#include "platform/net/SocketIo.h"

namespace platform::net {

struct MdnsSockets::Socket {
    std::unique_ptr<QUdpSocket> Udp;
    std::vector<MdnsLink> Links;
    std::vector<QNetworkInterface> Interfaces;  // the one each link's questions go out on, in Links's order
};

MdnsSockets::MdnsSockets(std::vector<MdnsLink> links, LinkGroup group) : m_group(group)
{
    auto socket = std::make_unique<Socket>();
    for (auto& link : links) {
        if (link.Addresses.empty())
            continue;
        // A link the OS does not know by its index cannot be chosen for sending; its answers would not count.
        QNetworkInterface outgoing = QNetworkInterface::interfaceFromIndex(static_cast<int>(link.Index));
        if (!outgoing.isValid())
            continue;
        socket->Links.push_back(std::move(link));
        socket->Interfaces.push_back(std::move(outgoing));
    }
    if (socket->Links.empty())
        return;
    // Ephemeral: legacy unicast, so a running mDNS daemon keeps port 5353.
    socket->Udp = OpenUdpSocket();
    if (!socket->Udp)
        return;
    // A browse is answered by every responder of the link within a few milliseconds, a flood by hundreds of
    // datagrams: the default buffer (about 200 KB) overflows long before the loop has read it. The kernel keeps
    // what it may grant an unprivileged process (rmem_max), so a refusal is no reason to give up the socket.
    socket->Udp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, ReceiveBufferBytes);
    // Questions to hosts whose hardware address is not known yet wait in the kernel, counted against the send
    // buffer, until the link answers or gives up; a crowd of forged responders must not fill it before the real
    // hosts are asked.
    socket->Udp->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, ReceiveBufferBytes);
    socket->Udp->setSocketOption(QAbstractSocket::MulticastTtlOption, m_group.MulticastTtl);
    m_socket = std::move(socket);
}

MdnsSockets::~MdnsSockets() = default;

int MdnsSockets::SendToGroup(const std::vector<std::uint8_t>& message)
{
    if (!m_socket || message.empty())
        return 0;
    const auto* data = reinterpret_cast<const char*>(message.data());
    const auto size = static_cast<qint64>(message.size());
    const QHostAddress group = ToHostAddress(m_group.Address);
    int sent = 0;
    for (const auto& outgoing : m_socket->Interfaces) {
        m_socket->Udp->setMulticastInterface(outgoing);
        if (m_socket->Udp->writeDatagram(data, size, group, m_group.Port) == size)
            ++sent;
    }
    return sent;
}

bool MdnsSockets::SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message)
{
    if (!m_socket || message.empty())
        return false;
    const auto size = static_cast<qint64>(message.size());
    return m_socket->Udp->writeDatagram(reinterpret_cast<const char*>(message.data()), size, ToHostAddress(host),
                                        m_group.Port) == size;
}

std::optional<MdnsDatagram> MdnsSockets::Receive(std::chrono::steady_clock::time_point deadline)
{
    if (!m_socket)
        return std::nullopt;
    while (m_queue.empty()) {
        if (WaitReadable(*m_socket->Udp, deadline) != WaitResult::Ready)
            return std::nullopt;
        Drain();
    }
    MdnsDatagram datagram = std::move(m_queue.front());
    m_queue.pop_front();
    return datagram;
}

// Everything the socket holds is taken at once, before any of it is parsed: parsing a big answer takes longer
// than the link needs to fill the buffer again.
void MdnsSockets::Drain()
{
    QUdpSocket& udp = *m_socket->Udp;
    for (std::size_t read = 0; read < MaxDrain && udp.hasPendingDatagrams(); ++read) {
        MdnsDatagram datagram;
        // Anything but a datagram (an error the socket had queued, which the read has cleared, or a datagram not
        // from IPv4) is no reason to leave the rest unread.
        if (ReadDatagram(udp, m_group.MaxDatagram, datagram) != Received::Datagram)
            continue;
        if (FromArrivalLink(datagram, m_socket->Links, m_group))
            m_queue.push_back(std::move(datagram));
    }
}

}  // namespace platform::net
