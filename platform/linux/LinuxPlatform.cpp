// Wires the network operations to the Linux mechanisms and the portable protocol code.
#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/EventLog.h"
#include "platform/linux/HomeFolder.h"
#include "platform/linux/IcmpEcho.h"
#include "platform/linux/Interfaces.h"
#include "platform/linux/NeighbourTable.h"
#include "platform/linux/Resolver.h"
#include "platform/linux/Sockets.h"
#include "platform/linux/XdgOpen.h"
#include "platform/net/Bytes.h"

#include <QString>

#include "platform/net/LinkNames.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/NameShare.h"
#include "platform/net/Neighbourhood.h"

namespace platform::sys {

SocketsGrant LinuxPlatform::SocketsStartup(std::uint16_t requestedVersion)
{
    return StartupSockets(requestedVersion);
}

int LinuxPlatform::SocketsCleanup()
{
    return CleanupSockets();
}

void LinuxPlatform::LogError(const std::string& text)
{
    LogErrorEvent(text);
}

bool LinuxPlatform::LocalHostName(std::string& name)
{
    return sys::LocalHostName(name);
}

namespace {

// How long a browsed name without an address from the browse may take to answer over mDNS.
constexpr int BrowsedNameMdnsMs = 500;

}  // namespace

std::optional<std::vector<std::uint8_t>> LinuxPlatform::ResolveServer(std::uint32_t entry)
{
    if (entry >= m_browsed.size())
        return std::nullopt;
    const net::BrowsedName& name = m_browsed[entry];
    if (name.Address)
        return net::AddressBytes(*name.Address);
    // The SRV target exactly as announced, asked of the host that announced it on the link it was announced on:
    // a dotted label or a name of several labels under .local is asked as itself, nothing reaches unicast DNS,
    // and another host answering for the same name is not heard.
    if (name.Source == NameSource::DnsSdBrowse && !name.MdnsName.empty())
        if (const auto address = net::MdnsAskAddress(ListInterfaces(), name.MdnsName, name.Interface,
                                                     BrowsedNameMdnsMs, name.Responder))
            return net::AddressBytes(*address);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> LinuxPlatform::ResolveName(const std::string& name)
{
    if (auto address = ResolveFirstIPv4(name))
        return address;
    // Without nss-mdns the system resolver knows nothing of the names the neighbourhood browse lists.
    if (net::IsLinkLocalName(name))
        if (auto address = net::MdnsResolveAddress(ListInterfaces(), name, 500))
            return address;
    return std::nullopt;
}

std::string LinuxPlatform::ReverseName(std::uint32_t address, NameSource& source)
{
    std::string name = SystemReverseName(address);
    if (!name.empty()) {
        source = NameSource::HostsOrDns;
        return name;
    }
    return net::LinkLocalReverseName(ListInterfaces(), address, source);
}

std::uint32_t LinuxPlatform::SendEcho(std::uint32_t destination, const std::string& requestData,
                                      EchoReplyBuffer& reply, int timeoutMs)
{
    return sys::SendEcho(destination, requestData, reply, timeoutMs);
}

std::uint32_t LinuxPlatform::SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                     std::uint32_t& length)
{
    return LookupNeighbour(destination, mac, length);
}

std::unique_ptr<ServerBuffer> LinuxPlatform::EnumerateServers()
{
    auto neighbourhood = net::BrowseNeighbourhood(ListInterfaces(), 1500);
    m_browsed = neighbourhood.Names;
    return net::ToServerBuffer(neighbourhood);
}

// Qt falls back to "/" without HOME, where the report could not be written.
QString LinuxPlatform::ReportFolder()
{
    return QString::fromLocal8Bit(HomeFolder());
}

bool LinuxPlatform::OpenDocument(const QString& path, const QString& workingFolder)
{
    return OpenWithAssociatedProgram(path, workingFolder);
}

}  // namespace platform::sys
