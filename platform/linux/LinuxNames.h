// The Linux resolver and interfaces as the shared name lookups ask for them.
#pragma once

#include "platform/net/HostNames.h"

namespace platform::sys {

class LinuxNames : public net::SystemNames {
public:
    bool LocalHostName(std::string& name) override;
    std::optional<std::uint32_t> FirstAddress(const std::string& name) override;
    std::string NameOf(std::uint32_t address) override;
    net::InterfaceList Interfaces() override;
    std::optional<std::string> DefaultRouteInterface() override;
};

}  // namespace platform::sys
