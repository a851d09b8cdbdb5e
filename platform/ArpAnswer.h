// How every room's SendArp hands a hardware address back: into the caller's record, when it fits the room offered.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

// Copies hardware into mac and its size into length when length offers room for it; ArpNoError then, else
// ArpInvalidParameter with mac and length untouched.
std::uint32_t AnswerWith(const std::vector<std::uint8_t>& hardware, std::array<std::uint8_t, 8>& mac,
                         std::uint32_t& length);

}  // namespace platform
