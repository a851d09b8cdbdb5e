#include "platform/net/UrlPort.h"

namespace platform::net {

std::optional<std::uint16_t> PortNumber(std::string_view digits)
{
    // Five digits at most keeps value below 100000, so the loop cannot overflow.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    unsigned long value = 0;
    for (const char digit : digits)
        value = value * 10 + static_cast<unsigned long>(digit - '0');
    // "65536" passes the digit checks and is refused here, as is "0".
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool SplitPort(std::string_view& authority, std::uint16_t& port)
{
    // For "host:80", authority becomes "host" and port 80; on a refused port both stay unchanged.
    const std::size_t colon = authority.find(':');
    if (colon == std::string_view::npos)
        return true;
    const auto number = PortNumber(authority.substr(colon + 1));
    if (!number)
        return false;
    port = *number;
    authority = authority.substr(0, colon);
    return true;
}

}  // namespace platform::net
