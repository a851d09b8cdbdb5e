// Addresses for the tests, in network order, without any socket header.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace windows_test {

inline std::uint32_t Ip(const char* dotted)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::sscanf(dotted, "%u.%u.%u.%u", &a, &b, &c, &d);
    const std::array<std::uint8_t, 4> octets{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)};
    std::uint32_t address = 0;
    std::memcpy(&address, octets.data(), sizeof address);
    return address;
}

}  // namespace windows_test
