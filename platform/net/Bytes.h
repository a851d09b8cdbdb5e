// The two small readings every protocol parser here needs: a big-endian 16-bit field and ASCII case folding.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// The big-endian 16-bit field that starts at p; the caller has checked that two bytes are there.
inline std::uint16_t Read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// An IPv4 address (network order) as the four bytes the resolver calls hand back.
inline std::vector<std::uint8_t> AddressBytes(std::uint32_t address)
{
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &address, 4);
    return bytes;
}

// DNS and host names compare without regard to ASCII case only (RFC 4343); std::tolower would follow the
// process locale, which Qt sets from the environment, and fold bytes of other characters in 8-bit locales.
inline char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

}  // namespace platform::net
