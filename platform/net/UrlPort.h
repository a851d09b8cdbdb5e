// The port of an http:// URL's authority, as the metadata and description fetches read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::net {

// One to five decimal digits, 1 to 65535; nullopt for anything else (signs, blanks, an empty port).
std::optional<std::uint16_t> PortNumber(std::string_view digits);

// Takes a ":port" off the end of authority (host[:port]) and sets port to it; without one, both stay as they are.
// False for a port PortNumber refuses.
bool SplitPort(std::string_view& authority, std::uint16_t& port);

}  // namespace platform::net
