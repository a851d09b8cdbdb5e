// One IPv4 address of this machine as the protocol code sees it; the OS room fills the list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {

// What kind of link an interface is, as far as a sweep cares: only Ethernet and Wi-Fi have a LAN of neighbours
// behind them that answer ARP. A tunnel, a PPP link or any other point-to-point link (VPN adapters among them)
// has one peer, and a full-tunnel VPN's far end answers for every address.
enum class LinkKind {
    Ethernet,  // wired, and the virtual switches and bridges that look like it
    WiFi,
    Tunnel,    // tun, PPP, IP-in-IP and other point-to-point or non-broadcast links
    Other,     // a link type the OS room does not know
};

struct InterfaceInfo {
    std::string Name;  // the OS's own key: the Linux interface name, the Windows adapter's GUID text
    unsigned Index = 0;
    std::uint32_t Address = 0;  // network order
    std::uint32_t Netmask = 0;  // network order
    bool Up = false;
    bool Loopback = false;
    bool Multicast = false;
    std::optional<std::array<std::uint8_t, 6>> Mac;
    // Most interfaces are Ethernet; the OS rooms say so where they are not.
    LinkKind Kind = LinkKind::Ethernet;
    std::string FriendlyName;  // what the user knows it by, where the OS has such a name ("Ethernet 2", "Wi-Fi")
};

using InterfaceList = std::vector<InterfaceInfo>;

// One IPv4 default route (0.0.0.0/0) of the main table.
struct DefaultRoute {
    std::string Interface;     // InterfaceInfo::Name of the interface it leaves by
    std::uint32_t Metric = 0;  // what the OS compares routes by: lower wins
    std::uint32_t Gateway = 0; // network order; 0 for a route straight onto the link (a tunnel's)
};

using RouteList = std::vector<DefaultRoute>;

// The hardware address an interface or a neighbour names when it is an Ethernet one: 6 bytes, not all zero (a
// neighbour still being asked for, or a link without one).
std::optional<std::array<std::uint8_t, 6>> EthernetMac(const std::vector<std::uint8_t>& address);

// True when address lies on the subnet of info.
bool OnSubnet(const InterfaceInfo& info, std::uint32_t address);

// The up, non-loopback interface whose subnet holds address.
std::optional<InterfaceInfo> InterfaceForNeighbour(const InterfaceList& interfaces, std::uint32_t address);

// True for an up Ethernet or Wi-Fi interface: one with a LAN of neighbours behind it.
bool IsLanLink(const InterfaceInfo& info);

// The words the window names an interface by: its friendly name where the OS gives one, else its kind and name
// ("Ethernet eth0", "Wi-Fi wlan0").
std::string LinkLabel(const InterfaceInfo& info);

// The label of the interface that holds address as its own; empty when no interface does.
std::string LinkLabelOf(const InterfaceList& interfaces, std::uint32_t address);

}  // namespace platform::net
