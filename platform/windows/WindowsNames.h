// The Windows resolver and adapters as the shared name lookups ask for them.
#pragma once

#include "platform/net/HostNames.h"

namespace platform::win {

class WindowsNames : public net::SystemNames {
public:
    bool LocalHostName(std::string& name) override;
    std::optional<std::uint32_t> FirstAddress(const std::string& name) override;
    std::string NameOf(std::uint32_t address) override;
    net::InterfaceList Interfaces() override;
    std::optional<std::string> DefaultRouteInterface() override;
};

}  // namespace platform::win
