// A sweep walks the /24 of this address, so for the own name only an address on the LAN will do.
#include "platform/net/OwnAddress.h"

#include "platform/net/Bytes.h"

namespace platform::net {

namespace {

std::string_view FirstLabel(std::string_view name)
{
    return name.substr(0, name.find('.'));
}

bool OnUpLink(const InterfaceInfo& info)
{
    return info.Up && !info.Loopback;
}

}  // namespace

bool IsOwnName(std::string_view name, std::string_view own)
{
    if (own.empty())
        return false;
    return EqualsIgnoringAsciiCase(name, own) || EqualsIgnoringAsciiCase(FirstLabel(name), own)
           || EqualsIgnoringAsciiCase(name, FirstLabel(own));
}

std::optional<std::uint32_t> ChooseAddress(std::optional<std::uint32_t> resolved, bool ownName,
                                           const InterfaceList& interfaces,
                                           const std::optional<std::string>& defaultRouteInterface)
{
    if (!ownName)
        return resolved;
    // Debian maps the host name to 127.0.1.1, a machine may be in no hosts file or DNS at all, and a DNS server
    // on the LAN may answer with any address: a sweep from any of those would miss the LAN or leave it.
    if (resolved)
        for (const auto& info : interfaces)
            if (OnUpLink(info) && info.Address == *resolved)
                return resolved;
    if (defaultRouteInterface)
        for (const auto& info : interfaces)
            if (OnUpLink(info) && info.Name == *defaultRouteInterface)
                return info.Address;
    for (const auto& info : interfaces)
        if (OnUpLink(info))
            return info.Address;
    return std::nullopt;
}

}  // namespace platform::net
