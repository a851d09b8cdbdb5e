// The one copy of a found hardware address into SendArp's record.
#include "platform/ArpAnswer.h"

#include <cstring>

#include "platform/Platform.h"

namespace platform {

std::uint32_t AnswerWith(const std::vector<std::uint8_t>& hardware, std::array<std::uint8_t, 8>& mac,
                         std::uint32_t& length)
{
    if (hardware.empty() || length < hardware.size() || hardware.size() > mac.size())
        return ArpInvalidParameter;
    std::memcpy(mac.data(), hardware.data(), hardware.size());
    length = static_cast<std::uint32_t>(hardware.size());
    return ArpNoError;
}

}  // namespace platform
