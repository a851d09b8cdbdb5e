// libFuzzer target: any datagram through the node status parser; the name must come out as clean UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/net/NetbiosStatus.h"

namespace {

// The parser promises UTF-8 without control characters, at most 15 characters of up to three bytes.
bool CleanText(const std::string& text)
{
    if (text.size() > 45)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F)
            return false;
        const std::size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
        if (extra == 3 || extra >= text.size() - i)
            return false;
        if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;  // C1 control characters
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::uint32_t probed = 0x140712C6;
    const std::string name =
        platform::net::NodeStatusWorkstationName(std::span<const std::uint8_t>(data, size), probed, probed, 0x1234);
    if (!CleanText(name))
        std::abort();
    return 0;
}
