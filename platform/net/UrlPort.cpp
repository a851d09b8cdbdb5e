#include "platform/net/UrlPort.h"

namespace platform::net {

std::optional<std::uint16_t> PortNumber(std::string_view digits)
{
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    unsigned long value = 0;
    for (const char digit : digits)
        value = value * 10 + static_cast<unsigned long>(digit - '0');
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace platform::net
