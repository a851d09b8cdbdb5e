// One HTTP GET to a neighbour, bounded in time and size: the description fetch of SSDP/UPnP.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::net {

// Gets http://address:port/path and returns the body of a 200 answer of at most maxBody bytes; nullopt on any
// failure, a redirect or any other status, at the deadline at the latest. address in network order; path as
// FetchableLocation allows it.
std::optional<std::string> GetHttp(std::uint32_t address, std::uint16_t port, const std::string& path,
                                   std::size_t maxBody, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::net
