// The ICMP socket an echo goes out on: an unprivileged ping socket, or a raw socket where ping sockets are refused.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Platform.h"
#include "platform/linux/Descriptor.h"
#include "platform/linux/EchoSocket.h"

namespace platform::sys {

// The ICMP_FILTER mask of a raw ICMP socket: bit n set keeps ICMP type n (below 32) out of its queue. Only what can
// answer an echo gets through: a reply, or an error that quotes a request, so a silent host's "unreachable" ends the
// wait at once instead of after the whole time-out.
std::uint32_t RawIcmpFilterMask();

// Lets the kernel queue on a raw ICMP socket (fd) only what can answer one request: an echo reply from destination
// (network order) carrying identifier and sequence, and any other ICMP message (the errors, which quote a request).
// Every packet the socket receives starts with its IP header. False when the filter could not be attached.
bool AttachReplyFilter(int fd, std::uint32_t destination, std::uint16_t identifier, std::uint16_t sequence);

class IcmpSocket : public EchoSocket {
public:
    // Opens a socket as ::socket does: a descriptor, or -1 with errno set.
    using SocketOpener = std::function<int(int domain, int type, int protocol)>;

    // The socket, or nullptr with failure set to the EchoStatus that says why none could be opened. open is
    // ::socket but for tests, which script the errno each kind of socket meets.
    static std::unique_ptr<IcmpSocket> Open(std::uint32_t& failure, const SocketOpener& open = ::socket);

    Kind Type() const override { return m_kind; }
    int Send(std::uint32_t destination, const std::vector<std::uint8_t>& message) override;
    Ready Wait(std::chrono::steady_clock::time_point deadline) override;
    std::optional<EchoArrival> Receive(int& error) override;
    std::optional<QueuedEchoError> ReadQueuedError() override;

private:
    IcmpSocket(Descriptor socket, Kind kind);

    Descriptor m_socket;
    Kind m_kind;
};

}  // namespace platform::sys
