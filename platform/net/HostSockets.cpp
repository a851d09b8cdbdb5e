// A question costs its host one socket until the sockets go; the hosts a browse asks are capped, so the sockets are.
#include "platform/net/HostSockets.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include "platform/net/SocketIo.h"

namespace platform::net {

namespace {

// What the receive loop keeps: any datagram from the subnet of the link it arrived on. The answer's checks
// (its port among them) are the caller's, which must see a wrong one to count it against the question.
const LinkGroup AnyPortOnLink{MdnsGroup().Address, MdnsPort, 255, false, MdnsGroup().MaxDatagram};

}  // namespace

HostSockets::HostSockets(std::vector<MdnsLink> links)
    : m_links(std::move(links)), m_loop(std::make_unique<QEventLoop>())
{
}

HostSockets::~HostSockets() = default;

std::uint16_t HostSockets::PortFor(std::uint32_t host)
{
    auto& socket = m_sockets[host];
    if (!socket) {
        socket = OpenUdpSocketAtRandomPort();
        if (!socket) {
            m_sockets.erase(host);
            return 0;
        }
        QUdpSocket* raw = socket.get();
        QObject::connect(raw, &QUdpSocket::readyRead, raw, [this, raw] { Drain(*raw); });
    }
    return socket->localPort();
}

bool HostSockets::SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message)
{
    const auto socket = m_sockets.find(host);
    if (socket == m_sockets.end() || message.empty())
        return false;
    const auto size = static_cast<qint64>(message.size());
    return socket->second->writeDatagram(reinterpret_cast<const char*>(message.data()), size, ToHostAddress(host),
                                         MdnsPort) == size;
}

std::optional<MdnsDatagram> HostSockets::Receive(std::chrono::steady_clock::time_point deadline)
{
    // Whatever arrived since the last wait is read first: a readyRead that came then has been handled already.
    if (m_queue.empty())
        for (auto& [host, socket] : m_sockets)
            if (socket->hasPendingDatagrams())
                Drain(*socket);
    while (m_queue.empty()) {
        const int wait = WaitMilliseconds(deadline, std::chrono::steady_clock::now());
        if (wait <= 0)
            return std::nullopt;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, m_loop.get(), &QEventLoop::quit);
        timer.start(wait);
        m_waiting = true;
        m_loop->exec();
        m_waiting = false;
    }
    MdnsDatagram datagram = std::move(m_queue.front());
    m_queue.pop_front();
    return datagram;
}

void HostSockets::Drain(QUdpSocket& socket)
{
    for (std::size_t read = 0; read < MaxDrain && socket.hasPendingDatagrams(); ++read) {
        MdnsDatagram datagram;
        if (ReadDatagram(socket, AnyPortOnLink.MaxDatagram, datagram) != Received::Datagram)
            continue;
        datagram.LocalPort = socket.localPort();
        if (FromArrivalLink(datagram, m_links, AnyPortOnLink))
            m_queue.push_back(std::move(datagram));
    }
    if (!m_queue.empty() && m_waiting)
        m_loop->quit();
}

}  // namespace platform::net
