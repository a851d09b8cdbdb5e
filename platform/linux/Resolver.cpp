// The system resolver through getaddrinfo/getnameinfo.
#include "platform/linux/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform::sys {

// Addresses are copied straight from sin_addr, so they stay in network order; a failed lookup or
// an empty list gives an empty vector.
std::vector<std::uint32_t> IPv4Addresses(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    addrinfo* list = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list)
        return {};
    std::vector<std::uint32_t> result;
    for (addrinfo* it = list; it; it = it->ai_next)
        if (it->ai_family == AF_INET && it->ai_addr)
            result.push_back(reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(list);
    return result;
}

bool LocalHostName(std::string& name)
{
    // Zero-filled, and gethostname is given one byte less, so the last byte stays a terminator
    // even when the name is cut short.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return false;
    name.assign(buffer, ::strnlen(buffer, sizeof buffer));
    return true;
}

std::string SystemReverseName(std::uint32_t address)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD makes getnameinfo fail instead of writing the numeric address, so an address
    // with no name gives an empty string.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host, sizeof host,
                      nullptr, 0, NI_NAMEREQD) != 0)
        return {};
    return host;
}

}  // namespace platform::sys
