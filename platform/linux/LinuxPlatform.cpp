// Wires the network operations to the Linux mechanisms and the portable protocol code.
#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/EventLog.h"
#include "platform/linux/HomeFolder.h"
#include "platform/linux/IcmpEcho.h"
#include "platform/linux/Interfaces.h"
#include "platform/linux/NeighbourTable.h"
#include "platform/linux/Resolver.h"
#include "platform/linux/Sockets.h"
#include "platform/net/DnsSdBrowser.h"
#include "platform/net/LinkNames.h"
#include "platform/net/MdnsQuery.h"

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

std::string LinuxPlatform::ReverseName(std::uint32_t address)
{
    std::string name = SystemReverseName(address);
    if (!name.empty())
        return name;
    return net::LinkLocalReverseName(ListInterfaces(), address);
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
    return net::BrowseNeighbourhood(ListInterfaces(), 1500);
}

// Qt falls back to "/" without HOME, where the report could not be written.
QString LinuxPlatform::ReportFolder()
{
    return QString::fromLocal8Bit(HomeFolder());
}

}  // namespace platform::sys
