// inet_addr parsing is pure libc, so both the real and the fake platform share it.
#include "platform/net/InetAddr.h"

#include <arpa/inet.h>

namespace platform::net {

std::uint32_t InetAddr(const std::string& text)
{
    return ::inet_addr(text.c_str());
}

std::string DottedText(std::uint32_t address)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

}  // namespace platform::net
