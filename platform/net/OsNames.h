// The system's resolver, interfaces and routes as the shared name lookups ask for them: one forwarding class for
// every OS room, which hands in its own calls.
#pragma once

#include "platform/net/HostNames.h"

namespace platform::net {

// The OS room's calls behind SystemNames.
struct OsNameCalls {
    bool (*LocalHostName)(std::string& name);
    std::vector<std::uint32_t> (*Addresses)(const std::string& name);
    std::string (*NameOf)(std::uint32_t address);
    InterfaceList (*Interfaces)();
    RouteList (*DefaultRoutes)();
};

class OsNames : public SystemNames {
public:
    explicit OsNames(const OsNameCalls& calls) : m_calls(calls) {}

    bool LocalHostName(std::string& name) override { return m_calls.LocalHostName(name); }
    std::vector<std::uint32_t> Addresses(const std::string& name) override { return m_calls.Addresses(name); }
    std::string NameOf(std::uint32_t address) override { return m_calls.NameOf(address); }
    InterfaceList Interfaces() override { return m_calls.Interfaces(); }
    RouteList DefaultRoutes() override { return m_calls.DefaultRoutes(); }

private:
    OsNameCalls m_calls;
};

}  // namespace platform::net
