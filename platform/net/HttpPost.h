// One HTTP POST to a neighbour, bounded in time and size: the metadata fetch of WS-Discovery.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::net {

// Posts a SOAP body to http://address:port/path and returns the body of a 200 answer; nullopt on any failure,
// at the deadline at the latest. address in network order.
std::optional<std::string> PostSoap(std::uint32_t address, std::uint16_t port, const std::string& path,
                                    const std::string& body, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::net
