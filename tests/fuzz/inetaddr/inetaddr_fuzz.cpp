// libFuzzer target: InetAddr must read every text exactly as glibc's inet_addr does (the fuzz build is Linux's).
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/InetAddr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // inet_addr reads a C string: the text ends at its first NUL, for both.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string upToNul = text.substr(0, text.find('\0'));
    if (platform::net::InetAddr(upToNul) != static_cast<std::uint32_t>(::inet_addr(upToNul.c_str())))
        std::abort();
    if (platform::net::InetAddr(text) != platform::net::InetAddr(upToNul))
        std::abort();
    return 0;
}
