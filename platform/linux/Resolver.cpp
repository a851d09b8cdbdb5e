// The system resolver through getaddrinfo/getnameinfo, with this machine's own name answered by its LAN address.
#include "platform/linux/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/linux/Interfaces.h"

namespace platform::sys {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string FirstLabel(const std::string& name)
{
    return name.substr(0, name.find('.'));
}

// The own name may be asked for bare or qualified, in any case.
bool IsOwnName(const std::string& name, const std::string& own)
{
    if (own.empty())
        return false;
    const std::string a = Lower(name);
    const std::string b = Lower(own);
    return a == b || FirstLabel(a) == b || a == FirstLabel(b);
}

bool IsLoopback(std::uint32_t address)
{
    return (ntohl(address) >> 24) == 127;
}

// The address other machines on the LAN reach this one at: that of the default route's interface,
// else the first up interface that is not loopback.
std::optional<std::uint32_t> LanAddress()
{
    const auto interfaces = ListInterfaces();
    if (const auto routeInterface = DefaultRouteInterface())
        for (const auto& info : interfaces)
            if (info.Name == *routeInterface && info.Up && !info.Loopback)
                return info.Address;
    for (const auto& info : interfaces)
        if (info.Up && !info.Loopback)
            return info.Address;
    return std::nullopt;
}

std::vector<std::uint8_t> Bytes(std::uint32_t address)
{
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &address, 4);
    return bytes;
}

std::optional<std::uint32_t> FirstIPv4(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
    addrinfo* list = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list)
        return std::nullopt;
    std::optional<std::uint32_t> result;
    for (addrinfo* it = list; it && !result; it = it->ai_next)
        if (it->ai_family == AF_INET && it->ai_addr)
            result = reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(list);
    return result;
}

}  // namespace

bool LocalHostName(std::string& name)
{
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return false;
    name.assign(buffer, ::strnlen(buffer, sizeof buffer));
    return true;
}

std::optional<std::vector<std::uint8_t>> ResolveFirstIPv4(const std::string& name)
{
    std::string own;
    LocalHostName(own);
    // An empty name means this machine, as the classic resolver took it.
    const std::string query = name.empty() ? own : name;
    if (query.empty())
        return std::nullopt;
    auto address = FirstIPv4(query);
    // Debian maps the host name to 127.0.1.1 in /etc/hosts, and a machine whose name is in no hosts file
    // or DNS has no answer at all; either way a sweep would find nothing. Its LAN address is the answer.
    if ((!address || IsLoopback(*address)) && IsOwnName(query, own))
        if (const auto lan = LanAddress())
            address = lan;
    if (!address)
        return std::nullopt;
    return Bytes(*address);
}

std::string SystemReverseName(std::uint32_t address)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    char host[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host, sizeof host,
                      nullptr, 0, NI_NAMEREQD) != 0)
        return {};
    return host;
}

}  // namespace platform::sys
