// One HTTP/1.1 request to a neighbour and its answer, bounded in time and size: what the metadata fetches of
// WS-Discovery and SSDP/UPnP share.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::net {

// Sends request (a whole HTTP/1.1 message) to address:port and returns the body of a 200 answer of at most maxBody
// bytes (no more than MaxHttpBody); nullopt on any failure, another status (a redirect among them) or a longer body,
// at the deadline at the latest. address in network order.
std::optional<std::string> ExchangeHttp(std::uint32_t address, std::uint16_t port, const std::string& request,
                                        std::size_t maxBody, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::net
