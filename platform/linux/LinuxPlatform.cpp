// Wires the platform operations to the Linux mechanisms.
#include "platform/linux/LinuxPlatform.h"

#include <cstdlib>
#include <string_view>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "platform/linux/Desktop.h"
#include "platform/linux/DnsMessage.h"
#include "platform/linux/DnsSdBrowser.h"
#include "platform/linux/EventLog.h"
#include "platform/linux/IcmpEcho.h"
#include "platform/linux/LinkNames.h"
#include "platform/linux/MdnsQuery.h"
#include "platform/linux/NeighbourTable.h"
#include "platform/linux/QtTicker.h"
#include "platform/linux/Resolver.h"
#include "platform/linux/Sockets.h"

namespace platform {

namespace {
// A name a user types for a LAN machine: a bare host name or one under .local.
bool LooksLikeLinkLocalName(const std::string& name)
{
    if (name.empty())
        return false;
    if (name.find('.') == std::string::npos)
        return true;
    constexpr std::string_view suffix = ".local";
    std::string_view text = name;
    if (text.back() == '.')
        text.remove_suffix(1);
    return text.size() > suffix.size() && sys::SameName(text.substr(text.size() - suffix.size()), suffix);
}
}  // namespace

LinuxPlatform::LinuxPlatform()
{
    m_monotonic.start();
}

SocketsGrant LinuxPlatform::SocketsStartup(std::uint16_t requestedVersion)
{
    return sys::StartupSockets(requestedVersion);
}

int LinuxPlatform::SocketsCleanup()
{
    return sys::CleanupSockets();
}

void LinuxPlatform::LogError(const std::string& text)
{
    sys::LogErrorEvent(text);
}

bool LinuxPlatform::LocalHostName(std::string& name)
{
    return sys::LocalHostName(name);
}

std::optional<std::vector<std::uint8_t>> LinuxPlatform::ResolveName(const std::string& name)
{
    if (auto address = sys::ResolveFirstIPv4(name))
        return address;
    // Without nss-mdns the system resolver knows nothing of the names the neighbourhood browse lists.
    if (LooksLikeLinkLocalName(name))
        if (auto address = sys::MdnsResolveAddress(name, 500))
            return address;
    return std::nullopt;
}

std::string LinuxPlatform::ReverseName(std::uint32_t address)
{
    std::string name = sys::SystemReverseName(address);
    if (!name.empty())
        return name;
    return sys::LinkLocalReverseName(address);
}

std::uint32_t LinuxPlatform::SendEcho(std::uint32_t destination, const std::string& requestData,
                                      EchoReplyBuffer& reply, int timeoutMs)
{
    return sys::SendEcho(destination, requestData, reply, timeoutMs);
}

std::uint32_t LinuxPlatform::SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                     std::uint32_t& length)
{
    return sys::LookupNeighbour(destination, mac, length);
}

std::unique_ptr<ServerBuffer> LinuxPlatform::EnumerateServers()
{
    return sys::BrowseNeighbourhood(1500);
}

std::string LinuxPlatform::Environment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

QDateTime LinuxPlatform::Now()
{
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

double LinuxPlatform::MonotonicMs()
{
    return static_cast<double>(m_monotonic.nsecsElapsed()) / 1e6;
}

void LinuxPlatform::WaitForEvents(double maxMs)
{
    if (maxMs <= 0)
        return;
    // Sleeping in a nested event loop handles the window's events as they come and burns no CPU.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(maxMs + 0.999), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<Ticker> LinuxPlatform::CreateTicker()
{
    return std::make_unique<sys::QtTicker>();
}

bool LinuxPlatform::OpenDocument(const QString& path, const QString& workingFolder)
{
    return sys::OpenWithAssociatedProgram(path, workingFolder);
}

void LinuxPlatform::ShowMessage(QWidget* parent, const QString& text, const QString& title)
{
    sys::ShowInformation(parent, text, title);
}

QString LinuxPlatform::ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString LinuxPlatform::HomeFolder()
{
    return QDir::homePath();
}

}  // namespace platform
