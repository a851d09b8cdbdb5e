// The wide resolver calls and GetAdaptersAddresses.
#include "platform/windows/WindowsNames.h"

#include "platform/windows/Adapters.h"
#include "platform/windows/Resolver.h"

namespace platform::win {

bool WindowsNames::LocalHostName(std::string& name)
{
    // Qualified with win::, since a bare LocalHostName would find this member and call itself
    // forever.
    return win::LocalHostName(name);
}

std::optional<std::uint32_t> WindowsNames::FirstAddress(const std::string& name)
{
    // The resolver's first IPv4 address for the name, if any.
    return FirstIPv4(name);
}

std::string WindowsNames::NameOf(std::uint32_t address)
{
    return SystemReverseName(address);
}

net::InterfaceList WindowsNames::Interfaces()
{
    return ListInterfaces();
}

std::optional<std::string> WindowsNames::DefaultRouteInterface()
{
    // Qualified for the same reason as LocalHostName.
    return win::DefaultRouteInterface();
}

}  // namespace platform::win
