// The system resolver: local host name, forward and reverse lookups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::sys {

bool LocalHostName(std::string& name);
// The IPv4 addresses of name in the resolver's order (network order); empty when none.
std::vector<std::uint32_t> IPv4Addresses(const std::string& name);
// The resolver's name for address (network order); empty when it has none.
std::string SystemReverseName(std::uint32_t address);

}  // namespace platform::sys
