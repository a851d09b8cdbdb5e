// GetHostNameW, GetAddrInfoW and GetNameInfoW: the ANSI calls would carry a name like "café-ñandú" through the
// ANSI code page and lose what it can't hold.
#include "platform/windows/Resolver.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/WideCalls.h"
#include "platform/windows/WideText.h"

namespace platform::win {

bool LocalHostName(std::string& name)
{
    wchar_t buffer[256] = {};
    if (::GetHostNameW(buffer, 256) != 0)
        return false;
    name = Utf8FromWide(FromWide(buffer));
    return true;
}

std::vector<std::uint32_t> IPv4Addresses(const std::string& name)
{
    const std::u16string wide = WideFromUtf8(name);
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    ADDRINFOW* list = nullptr;
    if (::GetAddrInfoW(AsWide(wide), nullptr, &hints, &list) != 0 || !list)
        return {};
    std::vector<std::uint32_t> result;
    for (ADDRINFOW* it = list; it; it = it->ai_next)
        if (it->ai_family == AF_INET && it->ai_addr)
            result.push_back(reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr.s_addr);
    ::FreeAddrInfoW(list);
    return result;
}

std::string SystemReverseName(std::uint32_t address)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    wchar_t host[NI_MAXHOST] = {};
    if (::GetNameInfoW(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host, NI_MAXHOST,
                       nullptr, 0, NI_NAMEREQD) != 0)
        return {};
    return Utf8FromWide(FromWide(host));
}

}  // namespace platform::win
