// Qt Network's sockets the way every protocol here uses them: never through a proxy, IPv4 addresses in network
// order, and every blocking wait bounded by one steady_clock deadline (WaitUntil). Qt gives the same calls on
// every OS, so no protocol file touches the OS's socket API.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUdpSocket>

#include "platform/net/DeadlineWait.h"
#include "platform/net/GroupLinks.h"

namespace platform::net {

// An IPv4 address in network order as Qt takes it.
QHostAddress ToHostAddress(std::uint32_t address);
// A Qt address in network order; nullopt for anything but IPv4.
std::optional<std::uint32_t> NetworkAddress(const QHostAddress& address);

// A UDP socket bound to an ephemeral IPv4 port of every interface; nullptr when none could be had.
std::unique_ptr<QUdpSocket> OpenUdpSocket();
// A UDP socket of every interface at a port drawn at random from the dynamic range (49152-65535), held by it
// alone; nullptr when none could be had. Not every OS picks its ephemeral ports at random, and a port a forger
// can guess is a port it can answer on.
std::unique_ptr<QUdpSocket> OpenUdpSocketAtRandomPort();
// A UDP socket at a port drawn as OpenUdpSocketAtRandomPort draws it, connected to address:port (network order,
// host order), so only that peer's datagrams reach it; nullptr when none could be had.
std::unique_ptr<QUdpSocket> ConnectUdpSocket(std::uint32_t address, std::uint16_t port);
// Starts a TCP connection to address:port; WaitConnected waits for it.
void StartTcpConnection(QTcpSocket& socket, std::uint32_t address, std::uint16_t port);

// Blocking waits of a socket until the deadline. A wait that ends without what it waited for while the socket
// is still bound or connected has only run out of time (or was cut short): WaitUntil waits again with what is
// left. A socket Qt has closed meanwhile (an error, the peer's close, a connection Qt gave up on) is Failed;
// its error() says why.
WaitResult WaitReadable(QAbstractSocket& socket, SteadyTime deadline);
WaitResult WaitConnected(QAbstractSocket& socket, SteadyTime deadline);
WaitResult WaitWritten(QAbstractSocket& socket, SteadyTime deadline);

// What a blocking wait that returned happened (or not) means for a socket Qt has left in state.
WaitResult WaitOutcome(bool happened, QAbstractSocket::SocketState state);

enum class Received {
    Datagram,  // one was read
    Nothing,   // nothing after all, or nothing that is IPv4
    Failed,    // the socket reported an error: for a connected socket, the peer's port is closed or unreachable
};

// Reads the next datagram of a readable socket: at most maxSize bytes of it (a longer one is cut), its IPv4
// source and the interface it arrived on.
Received ReadDatagram(QUdpSocket& socket, std::size_t maxSize, MdnsDatagram& datagram);

// True when a read that gave no datagram only found the socket empty: Qt then leaves the error of an earlier call
// (or none) in place. Any other error is the read's own.
bool NothingToRead(QAbstractSocket::SocketError error);

}  // namespace platform::net
