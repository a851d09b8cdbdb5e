// Moved out of the Linux room so every OS answers names the same way; only the resolver calls differ.
#include "platform/net/HostNames.h"

#include "platform/net/Bytes.h"
#include "platform/net/LinkNames.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/OwnAddress.h"

namespace platform::net {

namespace {

// How long a typed link-local name the resolver does not know may take to answer over mDNS.
constexpr int LinkLocalNameMdnsMs = 500;

}  // namespace

std::optional<std::vector<std::uint8_t>> HostNames::ResolveEntry(std::uint32_t entry)
{
    if (entry >= m_browsed.size())
        return std::nullopt;
    // The enumeration asked every responder for its names' addresses already; a name it left without one is no
    // machine anybody reaches, and asking again would only hold the window.
    const BrowsedName& name = m_browsed[entry];
    if (name.Address)
        return AddressBytes(*name.Address);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> HostNames::ResolveBySystem(const std::string& name)
{
    std::string own;
    m_system.LocalHostName(own);
    // An empty name means this machine, as the classic resolver took it.
    const std::string query = name.empty() ? own : name;
    if (query.empty())
        return std::nullopt;
    const std::vector<std::uint32_t> answers = m_system.Addresses(query);
    // Only the own name's choice looks at the interfaces and routes; any other name takes the first answer.
    if (!IsOwnName(query, own))
        return answers.empty() ? std::nullopt : std::optional(AddressBytes(answers.front()));
    const auto address = ChooseAddress(answers, true, m_system.Interfaces(), m_system.DefaultRoutes());
    if (!address)
        return std::nullopt;
    return AddressBytes(*address);
}

std::optional<std::vector<std::uint8_t>> HostNames::Resolve(const std::string& name)
{
    if (auto address = ResolveBySystem(name))
        return address;
    // A resolver without mDNS knows nothing of the names the neighbourhood browse lists.
    if (IsLinkLocalName(name))
        if (auto address = MdnsResolveAddress(m_system.Interfaces(), name, LinkLocalNameMdnsMs))
            return address;
    return std::nullopt;
}

std::string HostNames::Reverse(std::uint32_t address, NameSource& source)
{
    std::string name = m_system.NameOf(address);
    if (!name.empty()) {
        source = NameSource::HostsOrDns;
        return name;
    }
    return LinkLocalReverseName(m_system.Interfaces(), address, source);
}

std::string HostNames::LinkLabel(std::uint32_t address)
{
    return LinkLabelOf(m_system.Interfaces(), address);
}

}  // namespace platform::net
