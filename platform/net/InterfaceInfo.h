// One IPv4 address of this machine as the protocol code sees it; the OS room fills the list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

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

using InterfaceList = std::vector<InterfaceInfo>;

// True when address lies on the subnet of info.
bool OnSubnet(const InterfaceInfo& info, std::uint32_t address);

// The up, non-loopback interface whose subnet holds address.
std::optional<InterfaceInfo> InterfaceForNeighbour(const InterfaceList& interfaces, std::uint32_t address);

}  // namespace platform::net
