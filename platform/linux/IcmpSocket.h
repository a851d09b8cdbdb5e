// The ICMP socket an echo goes out on: an unprivileged ping socket, or a raw socket where ping sockets are refused.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Platform.h"
#include "platform/linux/Descriptor.h"
#include "platform/linux/EchoSocket.h"

namespace platform::sys {

class IcmpSocket : public EchoSocket {
public:
    // The socket, or nullptr with failure set to the EchoStatus that says why none could be opened.
    static std::unique_ptr<IcmpSocket> Open(std::uint32_t& failure);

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
