// Qt's waits block on the socket itself (poll, or select on Windows) and retry interrupted waits; they need no
// event loop, so a browse on the window's thread blocks the way a plain poll() did and no click is handled in the
// middle of it. Every question here is for the LAN itself: a proxy that the environment or the application names
// has no part in it, so every socket is set to go without one.
#include "platform/net/SocketIo.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QRandomGenerator>

#include "platform/net/InetAddr.h"

namespace platform::net {

namespace {

WaitResult Outcome(const QAbstractSocket& socket, bool happened)
{
    return WaitOutcome(happened, socket.state());
}

}  // namespace

QHostAddress ToHostAddress(std::uint32_t address)
{
    return QHostAddress(static_cast<quint32>(HostOrder(address)));
}

std::optional<std::uint32_t> NetworkAddress(const QHostAddress& address)
{
    bool ipv4 = false;
    const quint32 host = address.toIPv4Address(&ipv4);
    if (!ipv4)
        return std::nullopt;
    return NetworkOrder(host);
}

std::unique_ptr<QUdpSocket> OpenUdpSocket()
{
    auto socket = std::make_unique<QUdpSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    if (!socket->bind(QHostAddress::AnyIPv4, 0))
        return nullptr;
    return socket;
}

std::unique_ptr<QUdpSocket> OpenUdpSocketAtRandomPort()
{
    // A drawn port may be another program's; a few draws find a free one on any machine that is not out of ports.
    constexpr int Draws = 16;
    for (int draw = 0; draw < Draws; ++draw) {
        auto socket = std::make_unique<QUdpSocket>();
        socket->setProxy(QNetworkProxy::NoProxy);
        const auto port = static_cast<quint16>(49152 + QRandomGenerator::system()->bounded(16384));
        // Never shared: on Windows the platform's default would let the port be bound by another socket as well.
        if (socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress))
            return socket;
    }
    return nullptr;
}

std::unique_ptr<QUdpSocket> ConnectUdpSocket(std::uint32_t address, std::uint16_t port)
{
    // Bound first, so the question leaves from a port nobody can work out; Qt keeps the binding when it connects.
    auto socket = OpenUdpSocketAtRandomPort();
    if (!socket)
        return nullptr;
    // A datagram socket connects at once: there is no handshake to wait for.
    socket->connectToHost(ToHostAddress(address), port);
    if (socket->state() != QAbstractSocket::ConnectedState)
        return nullptr;
    return socket;
}

void StartTcpConnection(QTcpSocket& socket, std::uint32_t address, std::uint16_t port)
{
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(ToHostAddress(address), port);
}

// A wait that returned false on a socket that is still open has run out of time; Qt's waits close a socket on any
// error they meet, and abandon a connection attempt whose time ran out.
WaitResult WaitOutcome(bool happened, QAbstractSocket::SocketState state)
{
    if (happened)
        return WaitResult::Ready;
    const bool open = state == QAbstractSocket::BoundState || state == QAbstractSocket::ConnectedState;
    return open ? WaitResult::Deadline : WaitResult::Failed;
}

WaitResult WaitReadable(QAbstractSocket& socket, SteadyTime deadline)
{
    return WaitUntil(deadline, [&socket](int milliseconds) {
        return Outcome(socket, socket.waitForReadyRead(milliseconds));
    });
}

WaitResult WaitConnected(QAbstractSocket& socket, SteadyTime deadline)
{
    if (socket.state() == QAbstractSocket::ConnectedState)
        return WaitResult::Ready;
    return WaitUntil(deadline, [&socket](int milliseconds) {
        // Qt abandons a connection attempt whose wait times out, so a second wait finds the socket closed.
        return Outcome(socket, socket.waitForConnected(milliseconds));
    });
}

WaitResult WaitWritten(QAbstractSocket& socket, SteadyTime deadline)
{
    return WaitUntil(deadline, [&socket](int milliseconds) {
        return Outcome(socket, socket.waitForBytesWritten(milliseconds));
    });
}

Received ReadDatagram(QUdpSocket& socket, std::size_t maxSize, MdnsDatagram& datagram)
{
    const QNetworkDatagram read = socket.receiveDatagram(static_cast<qint64>(maxSize));
    if (!read.isValid())
        return NothingToRead(socket.error()) ? Received::Nothing : Received::Failed;
    const auto source = NetworkAddress(read.senderAddress());
    if (!source)
        return Received::Nothing;
    const QByteArray bytes = read.data();
    datagram.Bytes.assign(bytes.begin(), bytes.end());
    datagram.Source = *source;
    datagram.SourcePort = static_cast<std::uint16_t>(read.senderPort());
    datagram.ArrivalIndex = static_cast<unsigned>(read.interfaceIndex());
    return Received::Datagram;
}

bool NothingToRead(QAbstractSocket::SocketError error)
{
    // None yet, a read that would block, or the time-out of the wait before it.
    return error == QAbstractSocket::UnknownSocketError || error == QAbstractSocket::TemporaryError ||
           error == QAbstractSocket::SocketTimeoutError;
}

}  // namespace platform::net
