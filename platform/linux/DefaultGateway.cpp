// /proc/net/arp is a plain read of the namespace's own table: nothing goes on the wire.
#include "platform/linux/DefaultGateway.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/linux/Interfaces.h"
#include "platform/net/LanGateway.h"

namespace platform::sys {

namespace {

std::optional<std::uint32_t> DottedAddress(const std::string& text)
{
    std::uint32_t parts[4];
    char dot[3];
    std::istringstream in(text);
    if (!(in >> parts[0] >> dot[0] >> parts[1] >> dot[1] >> parts[2] >> dot[2] >> parts[3]))
        return std::nullopt;
    for (std::uint32_t part : parts)
        if (part > 255)
            return std::nullopt;
    const std::uint8_t bytes[4] = {std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]),
                                   std::uint8_t(parts[3])};
    std::uint32_t address = 0;
    std::memcpy(&address, bytes, 4);
    return address;
}

std::optional<std::array<std::uint8_t, 6>> MacOf(const std::string& text)
{
    std::array<std::uint8_t, 6> mac{};
    unsigned value[6];
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &value[0], &value[1], &value[2], &value[3], &value[4],
                    &value[5]) != 6)
        return std::nullopt;
    bool zero = true;
    for (int i = 0; i < 6; ++i) {
        mac[i] = static_cast<std::uint8_t>(value[i]);
        zero = zero && mac[i] == 0;
    }
    if (zero)
        return std::nullopt;
    return mac;
}

std::string ReadAll(const char* path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

std::optional<LanGateway> DefaultRouteOf(const net::InterfaceList& interfaces, const net::RouteList& routes,
                                         const std::string& neighbours)
{
    const std::optional<net::LanRoute> lan = net::GatewayOfLan(interfaces, routes);
    if (!lan)
        return std::nullopt;
    LanGateway found;
    found.LocalAddress = lan->Lan.Address;
    found.Gateway = lan->Gateway;

    // IP address, HW type, Flags, HW address, Mask, Device; flag 0x2 is a complete entry.
    std::istringstream arpLines(neighbours);
    std::string line;
    std::getline(arpLines, line);
    while (std::getline(arpLines, line)) {
        std::istringstream fields(line);
        std::string address, type, flags, mac, mask, name;
        if (!(fields >> address >> type >> flags >> mac >> mask >> name))
            continue;
        if (name != lan->Lan.Name || DottedAddress(address) != found.Gateway)
            continue;
        if (!(std::strtoul(flags.c_str(), nullptr, 16) & 0x2))
            continue;
        found.GatewayMac = MacOf(mac);
        break;
    }
    return found;
}

std::optional<LanGateway> ReadDefaultRoute()
{
    return DefaultRouteOf(ListInterfaces(), DefaultRoutes(), ReadAll("/proc/net/arp"));
}

}  // namespace platform::sys
