// The system resolver through its UTF-16 calls: local host name, forward and reverse lookups. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::win {

bool LocalHostName(std::string& name);
// First IPv4 address of name in the resolver's order (network order); nullopt when none.
std::optional<std::uint32_t> FirstIPv4(const std::string& name);
// The resolver's name for address (network order); empty when it has none.
std::string SystemReverseName(std::uint32_t address);

}  // namespace platform::win
