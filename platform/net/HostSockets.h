// One UDP socket per host asked, each at a port of its own drawn at random, for questions put to hosts' own
// addresses: what a host learns of the port it is asked from tells it nothing of the port any other host is asked
// from, so it cannot answer in another host's name.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/GroupLinks.h"

class QEventLoop;
class QUdpSocket;

namespace platform::net {

class HostSockets {
public:
    explicit HostSockets(std::vector<MdnsLink> links);
    ~HostSockets();
    HostSockets(const HostSockets&) = delete;
    HostSockets& operator=(const HostSockets&) = delete;

    // The port of host's own socket, opened on first use; 0 when none could be had.
    std::uint16_t PortFor(std::uint32_t host);
    // Sends message to host's mDNS port from that host's own socket; false when it could not be sent.
    bool SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message);
    // The next datagram any of the sockets received from an address on the link it arrived on, whatever its source
    // port (LocalPort says which socket), or nullopt once the deadline has passed. Waits in an event loop of the
    // calling thread, which must be the thread the sockets were made on and have nothing else to handle: the
    // sockets are many and Qt waits on one socket at a time only there.
    std::optional<MdnsDatagram> Receive(std::chrono::steady_clock::time_point deadline);

private:
    // One read of a socket takes at most this many datagrams, so a sender faster than the loop cannot hold it.
    static constexpr std::size_t MaxDrain = 4096;
    std::vector<MdnsLink> m_links;
    std::map<std::uint32_t, std::unique_ptr<QUdpSocket>> m_sockets;  // by host
    std::deque<MdnsDatagram> m_queue;                                // read, not yet handed out
    // Made before any socket: a thread gets its event dispatcher with its first event loop, and a socket made
    // before that has nothing to tell it when a datagram comes.
    std::unique_ptr<QEventLoop> m_loop;
    bool m_waiting = false;  // Receive is in m_loop
    void Drain(QUdpSocket& socket);
};

}  // namespace platform::net
