// The name lookups every OS room shares: names the last browse found, the system resolver with the own-address
// rule, and the link's own services (mDNS, NetBIOS) where the resolver knows nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/NameSource.h"
#include "platform/net/BrowsedName.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

// What the lookups need of the OS: its resolver, its name and its interfaces. Texts are UTF-8.
class SystemNames {
public:
    virtual ~SystemNames() = default;
    virtual bool LocalHostName(std::string& name) = 0;
    // The resolver's IPv4 addresses of name (network order), in its order; empty when it has none.
    virtual std::vector<std::uint32_t> Addresses(const std::string& name) = 0;
    // The resolver's name of address (network order); empty when it has none.
    virtual std::string NameOf(std::uint32_t address) = 0;
    virtual InterfaceList Interfaces() = 0;
    // The IPv4 default routes of the main table.
    virtual RouteList DefaultRoutes() = 0;
};

class HostNames {
public:
    explicit HostNames(SystemNames& system) : m_system(system) {}

    // The names of the latest neighbourhood browse, by entry (their index). The window resolves each listed name
    // next, through its entry: a browsed name is answered from what the browse learnt, never by the system
    // resolver, which could reach another host of the same name through a search domain or wait on a dead DNS
    // server, and never by its text, which another host may claim too.
    void Remember(std::vector<BrowsedName> browsed) { m_browsed = std::move(browsed); }

    // The first IPv4 address of a remembered entry as network-order bytes: the browse's address, else the answer of
    // the host that announced it; nullopt when none.
    std::optional<std::vector<std::uint8_t>> ResolveEntry(std::uint32_t entry);

    // The first IPv4 address of name as network-order bytes (empty name: this machine); nullopt when none.
    std::optional<std::vector<std::uint8_t>> Resolve(const std::string& name);

    // The name of address: the resolver's, else mDNS's or NetBIOS's on the link; empty with source None.
    std::string Reverse(std::uint32_t address, NameSource& source);

    // What the user knows the interface holding address by ("Ethernet", "Wi-Fi eth0"); empty when none holds it.
    std::string LinkLabel(std::uint32_t address);

private:
    SystemNames& m_system;
    std::vector<BrowsedName> m_browsed;
    std::optional<std::vector<std::uint8_t>> ResolveBySystem(const std::string& name);
};

}  // namespace platform::net
