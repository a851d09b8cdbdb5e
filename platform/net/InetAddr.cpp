// inet_addr is a C library call with a different reading on each OS; this one reads every text the same way.
#include "platform/net/InetAddr.h"

#include <array>
#include <cstring>
#include <optional>

namespace platform::net {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::optional<unsigned> DigitValue(char c, unsigned base)
{
    unsigned value = 16;
    if (IsDigit(c))
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
        value = static_cast<unsigned>(c - 'A' + 10);
    if (value >= base)
        return std::nullopt;
    return value;
}

// One part as strtoul with base 0 reads it; the caller has checked that it starts with a digit. "0x" without hex
// digits is the part 0 followed by "x", which no address continues with.
std::optional<std::uint32_t> ReadPart(const char*& p)
{
    unsigned base = 10;
    if (p[0] == '0') {
        base = 8;
        if ((p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16)) {
            base = 16;
            p += 2;
        }
    }
    std::uint64_t value = 0;
    for (; DigitValue(*p, base); ++p) {
        value = value * base + *DigitValue(*p, base);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::uint32_t InetAddr(const std::string& text)
{
    // The most the last part may hold, by the number of parts before it.
    constexpr std::array<std::uint32_t, 4> lastMax = {0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu, 0xFFu};
    std::array<std::uint8_t, 4> bytes{};
    std::size_t parts = 0;
    const char* p = text.c_str();
    std::uint32_t last = 0;
    for (;;) {
        if (!IsDigit(*p))
            return InaddrNone;
        const auto part = ReadPart(p);
        if (!part)
            return InaddrNone;
        if (*p != '.') {
            last = *part;
            break;
        }
        if (parts == 3 || *part > 0xFF)
            return InaddrNone;
        bytes[parts++] = static_cast<std::uint8_t>(*part);
        ++p;
    }
    if (*p != '\0' && !IsBlank(*p))
        return InaddrNone;
    if (last > lastMax[parts])
        return InaddrNone;
    for (std::size_t i = 3; i >= parts && i < 4; --i) {
        bytes[i] = static_cast<std::uint8_t>(last);
        last >>= 8;
    }
    std::uint32_t address = 0;
    std::memcpy(&address, bytes.data(), 4);
    return address;
}

std::string DottedText(std::uint32_t address)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

std::uint32_t HostOrder(std::uint32_t networkOrder)
{
    std::array<std::uint8_t, 4> b{};
    std::memcpy(b.data(), &networkOrder, 4);
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

std::uint32_t NetworkOrder(std::uint32_t hostOrder)
{
    const std::array<std::uint8_t, 4> b = {static_cast<std::uint8_t>(hostOrder >> 24),
                                           static_cast<std::uint8_t>(hostOrder >> 16),
                                           static_cast<std::uint8_t>(hostOrder >> 8),
                                           static_cast<std::uint8_t>(hostOrder)};
    std::uint32_t address = 0;
    std::memcpy(&address, b.data(), 4);
    return address;
}

}  // namespace platform::net
