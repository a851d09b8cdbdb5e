// One UDP socket on an ephemeral port that puts questions to a link's multicast group on every link in turn and
// takes the answers of all of them: legacy-unicast mDNS by default, WS-Discovery with its own group.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/GroupLinks.h"

namespace platform::net {

// Room for the answers of a busy link, asked for the socket; the kernel grants at most its rmem_max.
constexpr int ReceiveBufferBytes = 1 << 20;

class MdnsSockets {
public:
    explicit MdnsSockets(std::vector<MdnsLink> links, LinkGroup group = MdnsGroup());
    ~MdnsSockets();
    MdnsSockets(const MdnsSockets&) = delete;
    MdnsSockets& operator=(const MdnsSockets&) = delete;

    // Sends to the group on every link; the number of links it went out on.
    int SendToGroup(const std::vector<std::uint8_t>& message);
    // Sends to a host's group port (routed like any unicast datagram); false when it could not be sent.
    bool SendToHost(std::uint32_t host, const std::vector<std::uint8_t>& message);
    // The next datagram that passes FromGroupLink for the link it arrived on, or nullopt once the deadline has
    // passed.
    std::optional<MdnsDatagram> Receive(std::chrono::steady_clock::time_point deadline);

private:
    // One read of the socket takes at most this many datagrams, so a sender faster than the loop cannot hold it.
    static constexpr std::size_t MaxDrain = 4096;
    struct Socket;
    std::unique_ptr<Socket> m_socket;  // nullptr when no link could be used
    LinkGroup m_group;
    std::deque<MdnsDatagram> m_queue;  // read, not yet handed out
    void Drain();
};

}  // namespace platform::net
