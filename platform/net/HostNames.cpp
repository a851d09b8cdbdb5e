// Moved out of the Linux room so every OS answers names the same way; only the resolver calls differ.
#include "platform/net/HostNames.h"

#include "platform/net/Bytes.h"
#include "platform/net/LinkNames.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/OwnAddress.h"

namespace platform::net {

namespace {

// How long a browsed name without an address from the browse may take to answer over mDNS.
constexpr int BrowsedNameMdnsMs = 500;
// How long a typed link-local name the resolver does not know may take to answer over mDNS.
constexpr int LinkLocalNameMdnsMs = 500;

}  // namespace

std::optional<std::vector<std::uint8_t>> HostNames::ResolveEntry(std::uint32_t entry)
{
    if (entry >= m_browsed.size())
        return std::nullopt;
    const BrowsedName& name = m_browsed[entry];
    if (name.Address)
        return AddressBytes(*name.Address);
    // The SRV target exactly as announced, asked of the host that announced it on the link it was announced on:
    // a dotted label or a name of several labels under .local is asked as itself, nothing reaches unicast DNS,
    // and another host answering for the same name is not heard.
    if (name.Source == NameSource::DnsSdBrowse && !name.MdnsName.empty())
        if (const auto address = MdnsAskAddress(m_system.Interfaces(), name.MdnsName, name.Interface,
                                                BrowsedNameMdnsMs, name.Responder))
            return AddressBytes(*address);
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
    const bool ownName = IsOwnName(query, own);
    // Only the own name's choice looks at the interfaces and routes; any other name takes the first answer.
    const auto address = ownName ? ChooseAddress(m_system.Addresses(query), true, m_system.Interfaces(),
                                                 m_system.DefaultRoutes())
                                 : ChooseAddress(m_system.Addresses(query), false, {}, {});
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
