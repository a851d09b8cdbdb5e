// What the echo's wait loop needs of an ICMP socket: the OS's socket in the program, a scripted one in tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::sys {

// A message the socket received.
struct EchoArrival {
    std::vector<std::uint8_t> Bytes;  // a ping socket: the ICMP message; a raw socket: the whole IP packet
    std::uint32_t Source = 0;         // network order; what a ping socket names as the sender
    std::uint8_t Ttl = 0;             // a ping socket's ancillary data
    std::uint8_t Tos = 0;
};

// An error the kernel queued about a request this socket sent (a ping socket's error queue).
struct QueuedEchoError {
    std::vector<std::uint8_t> Request;  // the request it is about, as the socket sent it
    bool FromIcmp = false;              // an ICMP error came back; otherwise the local stack refused
    std::uint8_t IcmpType = 0;
    std::uint8_t IcmpCode = 0;
    int LocalError = 0;          // errno, when not from ICMP
};

class EchoSocket {
public:
    enum class Kind { Ping, Raw };
    enum class Ready { Deadline, Message, QueuedError, Failed };

    virtual ~EchoSocket() = default;
    virtual Kind Type() const = 0;
    // 0, or the errno of a send that failed.
    virtual int Send(std::uint32_t destination, const std::vector<std::uint8_t>& message) = 0;
    // What there is to read now; when nothing, blocks until something comes or the deadline has passed. Past the
    // deadline it still says what is already there.
    virtual Ready Wait(std::chrono::steady_clock::time_point deadline) = 0;
    // The next message; nullopt with error set to an errno when there is none (EAGAIN: nothing after all).
    virtual std::optional<EchoArrival> Receive(int& error) = 0;
    // The next queued error; nullopt when the queue held nothing readable.
    virtual std::optional<QueuedEchoError> ReadQueuedError() = 0;
};

}  // namespace platform::sys
