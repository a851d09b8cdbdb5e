// This machine's IPv4 interfaces: addresses, masks, hardware addresses and which one carries the default route.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::sys {

struct InterfaceInfo {
    std::string Name;
    unsigned Index = 0;
    std::uint32_t Address = 0;  // network order
    std::uint32_t Netmask = 0;  // network order
    bool Up = false;
    bool Loopback = false;
    bool Multicast = false;
    std::optional<std::array<std::uint8_t, 6>> Mac;
};

// One entry per IPv4 address (an interface with two addresses appears twice).
std::vector<InterfaceInfo> ListInterfaces();

// The interface that carries the IPv4 default route, if any.
std::optional<std::string> DefaultRouteInterface();

// True when address lies on the subnet of info.
bool OnSubnet(const InterfaceInfo& info, std::uint32_t address);

// The up, non-loopback interface whose subnet holds address.
std::optional<InterfaceInfo> InterfaceForNeighbour(std::uint32_t address);

}  // namespace platform::sys
