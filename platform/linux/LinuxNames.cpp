// getaddrinfo/getnameinfo, getifaddrs and the main routing table.
#include "platform/linux/LinuxNames.h"

#include "platform/linux/Interfaces.h"
#include "platform/linux/Resolver.h"

namespace platform::sys {

// The sys:: prefix is needed: unqualified, LocalHostName would find this member first and call
// itself without end.
bool LinuxNames::LocalHostName(std::string& name)
{
    return sys::LocalHostName(name);
}

std::optional<std::uint32_t> LinuxNames::FirstAddress(const std::string& name)
{
    return FirstIPv4(name);
}

std::string LinuxNames::NameOf(std::uint32_t address)
{
    return SystemReverseName(address);
}

net::InterfaceList LinuxNames::Interfaces()
{
    return ListInterfaces();
}

std::optional<std::string> LinuxNames::DefaultRouteInterface()
{
    // Qualified for the same reason, so the free DefaultRouteInterface answers rather than this
    // override.
    return sys::DefaultRouteInterface();
}

}  // namespace platform::sys
