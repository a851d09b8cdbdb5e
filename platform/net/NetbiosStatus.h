// NetBIOS node status (NBSTAT, RFC 1002 4.2.17/4.2.18): the request, the answer's workstation name, one exchange.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class QUdpSocket;

namespace platform::net {

constexpr std::uint16_t NetbiosNamePort = 137;
constexpr std::size_t NodeStatusRequestSize = 50;

// A node status request for the wildcard name "*".
std::array<std::uint8_t, NodeStatusRequestSize> BuildNodeStatusRequest(std::uint16_t transactionId);

// The unique workstation name (suffix 0x00) of a node status answer, as UTF-8 without its padding.
// Empty unless the packet came from probed (both network order), carries transactionId and is well formed.
std::string NodeStatusWorkstationName(std::span<const std::uint8_t> packet, std::uint32_t source,
                                      std::uint32_t probed, std::uint16_t transactionId);

// True when packet, which came to the request's port from the host asked, carries another id: the host repeats the
// id it was asked with, so this is someone guessing at the request, and nothing that comes after it is believed.
bool NodeStatusGuess(std::span<const std::uint8_t> packet, std::uint16_t transactionId);

// One node status request in flight: sent on construction, answered (or not) by WaitForName.
class NetbiosStatus {
public:
    explicit NetbiosStatus(std::uint32_t address);  // network order
    ~NetbiosStatus();
    NetbiosStatus(const NetbiosStatus&) = delete;
    NetbiosStatus& operator=(const NetbiosStatus&) = delete;

    // The workstation name of the first good answer before deadline; empty when none comes, or when a guess at the
    // request (NodeStatusGuess) came first.
    std::string WaitForName(std::chrono::steady_clock::time_point deadline);

private:
    std::unique_ptr<QUdpSocket> m_socket;  // nullptr when the request could not be sent
    std::uint32_t m_address = 0;
    std::uint16_t m_transactionId = 0;
};

}  // namespace platform::net
