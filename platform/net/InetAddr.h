// Address texts and byte orders, by byte arithmetic so every OS reads them alike.
#pragma once

#include <cstdint>
#include <string>

namespace platform::net {

constexpr std::uint32_t InaddrNone = 0xFFFFFFFFu;

// The address in network order; InaddrNone for a text that is no address (and for 255.255.255.255).
// The classic inet_addr meaning: one to four parts, each decimal, octal (leading 0) or hexadecimal (leading 0x);
// the last part fills the bytes the others left; a blank may end the text, and what follows it is ignored.
std::uint32_t InetAddr(const std::string& text);

// The dotted text of an address in network order.
std::string DottedText(std::uint32_t address);

// An address in network order (its first byte in memory is the first octet) as a number whose top byte is the
// first octet, as Qt and arithmetic take it; and back.
std::uint32_t HostOrder(std::uint32_t networkOrder);
std::uint32_t NetworkOrder(std::uint32_t hostOrder);

}  // namespace platform::net
