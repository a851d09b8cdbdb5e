// Text-to-address parsing with the classic inet_addr meaning.
#pragma once

#include <cstdint>
#include <string>

namespace platform::net {

constexpr std::uint32_t InaddrNone = 0xFFFFFFFFu;

// The address in network order; InaddrNone for a text that is no address (and for 255.255.255.255).
std::uint32_t InetAddr(const std::string& text);

// The dotted text of an address in network order.
std::string DottedText(std::uint32_t address);

}  // namespace platform::net
