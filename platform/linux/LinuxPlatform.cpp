// Wires the network operations to the Linux mechanisms and the portable protocol code.
#include "platform/linux/SaveDialog.h"
#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/EventLog.h"
#include "platform/linux/DefaultGateway.h"
#include "platform/linux/HomeFolder.h"
#include "platform/linux/IcmpEcho.h"
#include "platform/linux/Interfaces.h"
#include "platform/linux/NeighbourTable.h"
#include "platform/linux/Remedies.h"
#include "platform/linux/Resolver.h"
#include "platform/linux/RouteTable.h"
#include "platform/linux/Sockets.h"
#include "platform/linux/XdgOpen.h"
#include "platform/net/Neighbourhood.h"
#include "platform/net/ThreadBrowse.h"

namespace platform::sys {

// Members are built in declaration order, so m_system, which m_names is built from, must stay
// declared first; sys:: picks the free LocalHostName rather than this class's override.
LinuxPlatform::LinuxPlatform()
    : m_system({&sys::LocalHostName, &IPv4Addresses, &SystemReverseName, &ListInterfaces, &ReadDefaultRoutes})
{
}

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

void LinuxPlatform::LogNotice(const std::string& text)
{
    LogNoticeEvent(text);
}

bool LinuxPlatform::LocalHostName(std::string& name)
{
    // sys:: again, or this override would call itself.
    return sys::LocalHostName(name);
}

std::optional<std::vector<std::uint8_t>> LinuxPlatform::ResolveName(const std::string& name)
{
    return m_names.Resolve(name);
}

std::string LinuxPlatform::AdapterLabel(std::uint32_t address)
{
    return m_names.LinkLabel(address);
}

std::string LinuxPlatform::ReverseName(std::uint32_t address, NameSource& source)
{
    return m_names.Reverse(address, source);
}

std::uint32_t LinuxPlatform::SendEcho(std::uint32_t destination, const std::string& requestData,
                                      EchoReplyBuffer& reply, int timeoutMs)
{
    // The echo is done entirely by sys::SendEcho; the qualifier keeps this member from calling
    // itself.
    return sys::SendEcho(destination, requestData, reply, timeoutMs);
}

// sinceMs is a reading of MonotonicMs; PresentNeighbour is given how many milliseconds ago that
// moment was.
std::optional<NeighbourSighting> LinuxPlatform::NeighbourMac(std::uint32_t address, double sinceMs)
{
    // Read before the table: the entry's age is then measured no earlier than the moment's.
    return PresentNeighbour(address, MonotonicMs() - sinceMs);
}

std::uint32_t LinuxPlatform::SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                     std::uint32_t& length)
{
    return LookupNeighbour(destination, mac, length);
}

std::unique_ptr<ServerBuffer> LinuxPlatform::EnumerateServers()
{
    // The interface list is read at each call, so an adapter that came up since the last
    // enumeration is browsed too.
    auto neighbourhood = net::BrowseNeighbourhood(ListInterfaces(), net::BrowseBudgetMs);
    m_names.Remember(neighbourhood.Names);
    return net::ToServerBuffer(neighbourhood);
}

std::optional<std::vector<std::uint8_t>> LinuxPlatform::ResolveServer(std::uint32_t entry)
{
    return m_names.ResolveEntry(entry);
}

std::unique_ptr<BackgroundBrowse> LinuxPlatform::StartBrowse()
{
    // Unlike EnumerateServers, this call hands nothing the browse finds to m_names.
    return std::make_unique<net::ThreadBrowse>(ListInterfaces(), net::BrowseBudgetMs);
}

std::optional<LanGateway> LinuxPlatform::DefaultGateway()
{
    return ReadDefaultRoute();
}

QString LinuxPlatform::DataFolder()
{
    // fromLocal8Bit reads DataHome's bytes in the locale's encoding, as Linux paths are; the
    // program's folder is a fixed child of it.
    return QString::fromLocal8Bit(DataHome()) + QStringLiteral("/vindra");
}

// Qt falls back to "/" without HOME, where the report could not be written.
QString LinuxPlatform::ReportFolder()
{
    return QString::fromLocal8Bit(HomeFolder());
}

// Linux editors read the locale's encoding, UTF-8 on every current desktop.
QByteArray LinuxPlatform::TextFileBytes(const QString& text)
{
    return text.toLocal8Bit();
}

QString LinuxPlatform::Advice(AdviceTopic topic)
{
    // After a file failed to open, any topic but EchoRefused gets advice about that failure;
    // EchoRefused always gets the general Linux advice with the program's folder.
    if (topic != AdviceTopic::EchoRefused && m_lastOpen.Failure != OpenFailure::None)
        return LinuxOpenAdvice(topic, m_lastOpen);
    return LinuxAdvice(topic, ProgramFolder());
}

std::string LinuxPlatform::LogCause(AdviceTopic topic)
{
    return LinuxLogCause(topic);
}

// Debian's ieee-data keeps the registry files there, and refreshes them with the package (update-ieee-data).
QString LinuxPlatform::CardMakerFolder()
{
    return QStringLiteral("/usr/share/ieee-data");
}

bool LinuxPlatform::OpenDocument(const QString& path, const QString& workingFolder)
{
    // Stored on every attempt, success included, so a later successful open clears the failure
    // that Advice would otherwise keep reporting.
    m_lastOpen = OpenWithAssociatedProgram(path, workingFolder);
    return m_lastOpen.Failure == OpenFailure::None;
}

QString LinuxPlatform::SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filter)
{
    return ChooseFileToSave(parent, title, suggested, filter);
}

}  // namespace platform::sys
