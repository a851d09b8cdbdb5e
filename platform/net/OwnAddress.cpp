// A sweep walks the /24 of this address, so for the own name only an address on the LAN will do.
#include "platform/net/OwnAddress.h"

#include <algorithm>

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

// The routes by metric, the lowest first; the OS's own order among equals.
std::vector<const DefaultRoute*> ByMetric(const RouteList& routes)
{
    std::vector<const DefaultRoute*> sorted;
    for (const auto& route : routes)
        sorted.push_back(&route);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DefaultRoute* a, const DefaultRoute* b) { return a->Metric < b->Metric; });
    return sorted;
}

}  // namespace

bool IsOwnName(std::string_view name, std::string_view own)
{
    if (own.empty())
        return false;
    return EqualsIgnoringAsciiCase(name, own) || EqualsIgnoringAsciiCase(FirstLabel(name), own)
           || EqualsIgnoringAsciiCase(name, FirstLabel(own));
}

std::optional<InterfaceInfo> LanOfDefaultRoute(const InterfaceList& interfaces, const RouteList& routes)
{
    for (const DefaultRoute* route : ByMetric(routes)) {
        const InterfaceInfo* first = nullptr;
        for (const auto& info : interfaces) {
            if (info.Name != route->Interface || !IsLanLink(info))
                continue;
            // An adapter with two addresses: the one whose subnet the gateway is on is where the LAN is.
            if (route->Gateway != 0 && OnSubnet(info, route->Gateway))
                return info;
            if (!first)
                first = &info;
        }
        if (first)
            return *first;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ChooseAddress(const std::vector<std::uint32_t>& resolved, bool ownName,
                                           const InterfaceList& interfaces, const RouteList& routes)
{
    if (!ownName)
        return resolved.empty() ? std::nullopt : std::optional<std::uint32_t>(resolved.front());
    // Windows answers its own name with every adapter's address, a host-only virtual switch's or a VPN's first as
    // often as not, and Debian answers with 127.0.1.1: the default route says which network is the LAN. A
    // full-tunnel VPN holds a default route too, with a lower metric, but it is no link to sweep.
    if (const auto lan = LanOfDefaultRoute(interfaces, routes))
        return lan->Address;
    // A LAN without a router: the name's answer says which of the links it is.
    for (const std::uint32_t address : resolved)
        for (const auto& info : interfaces)
            if (IsLanLink(info) && info.Address == address)
                return address;
    // No LAN link at all (only a VPN, say): the resolver's answer where it is ours, else whatever route there is.
    // A hosts file or a DNS server may answer with an address that is not this machine's.
    if (!resolved.empty())
        for (const auto& info : interfaces)
            if (OnUpLink(info) && info.Address == resolved.front())
                return resolved.front();
    for (const DefaultRoute* route : ByMetric(routes))
        for (const auto& info : interfaces)
            if (OnUpLink(info) && info.Name == route->Interface)
                return info.Address;
    for (const auto& info : interfaces)
        if (OnUpLink(info))
            return info.Address;
    return std::nullopt;
}

}  // namespace platform::net
