// Wires the network operations to the Windows mechanisms and the portable protocol code.
#include "platform/windows/WindowsPlatform.h"

#include <future>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "platform/net/Neighbourhood.h"
#include "platform/net/ThreadBrowse.h"
#include "platform/windows/Adapters.h"
#include "platform/windows/ArpTable.h"
#include "platform/windows/CardMakerFolder.h"
#include "platform/windows/Environment.h"
#include "platform/windows/EventLog.h"
#include "platform/windows/HomeFolder.h"
#include "platform/windows/IcmpEcho.h"
#include "platform/windows/PortableCopy.h"
#include "platform/windows/ProgramFolder.h"
#include "platform/windows/Remedies.h"
#include "platform/windows/Resolver.h"
#include "platform/windows/SaveDialog.h"
#include "platform/windows/ServerEnum.h"
#include "platform/windows/ServerJoin.h"
#include "platform/windows/ShellOpen.h"
#include "platform/windows/ShellResult.h"

namespace platform::win {

// m_system takes the Windows free functions. The header's member order starts m_winsock first and
// builds m_names only after the m_system it refers to.
WindowsPlatform::WindowsPlatform()
    : m_system({&win::LocalHostName, &IPv4Addresses, &SystemReverseName, &ListInterfaces, &DefaultRoutes})
{
}

SocketsGrant WindowsPlatform::SocketsStartup(std::uint16_t requestedVersion)
{
    return StartupSockets(requestedVersion);
}

int WindowsPlatform::SocketsCleanup()
{
    return CleanupSockets();
}

void WindowsPlatform::LogError(const std::string& text)
{
    LogErrorEvent(text);
}

void WindowsPlatform::LogNotice(const std::string& text)
{
    LogInformationEvent(text);
}

// Qualified with win::, since a bare LocalHostName would call this member again.
bool WindowsPlatform::LocalHostName(std::string& name)
{
    return win::LocalHostName(name);
}

std::optional<std::vector<std::uint8_t>> WindowsPlatform::ResolveName(const std::string& name)
{
    return m_names.Resolve(name);
}

std::string WindowsPlatform::AdapterLabel(std::uint32_t address)
{
    return m_names.LinkLabel(address);
}

std::string WindowsPlatform::ReverseName(std::uint32_t address, NameSource& source)
{
    return m_names.Reverse(address, source);
}

std::uint32_t WindowsPlatform::SendEcho(std::uint32_t destination, const std::string& requestData,
                                        EchoReplyBuffer& reply, int timeoutMs)
{
    return win::SendEcho(destination, requestData, reply, timeoutMs);
}

// The sighting must be no older than sinceMs before now; the cut-off is computed before the table
// is read.
std::optional<NeighbourSighting> WindowsPlatform::NeighbourMac(std::uint32_t address, double sinceMs)
{
    // Read before the table: the row's age is then measured no earlier than the moment's.
    return ReadNeighbourMac(address, MonotonicMs() - sinceMs);
}

std::uint32_t WindowsPlatform::SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                                       std::uint32_t& length)
{
    return LookupNeighbour(destination, mac, length);
}

std::unique_ptr<ServerBuffer> WindowsPlatform::EnumerateServers()
{
    // The browse master may take its time to answer; it does so while the browse waits for its own answers.
    auto servers = std::async(std::launch::async, ReadServerList);
    // The browse runs on this thread while ReadServerList runs on another, so the total wait is
    // the longer of the two, not their sum.
    const auto browse = net::BrowseNeighbourhood(ListInterfaces(), net::BrowseBudgetMs);
    // get() blocks until ReadServerList has returned.
    auto joined = JoinNeighbourhood(servers.get(), browse);
    // The browsed names are handed over before the buffer is built, so ResolveServer can answer
    // the first BrowsedCount entries from the browse without DNS.
    m_names.Remember(std::move(joined.Browsed));
    // BrowsedCount marks where the browse's names end and the browse master's begin.
    return net::ToServerBuffer(joined.Listed, joined.BrowsedCount);
}

std::optional<std::vector<std::uint8_t>> WindowsPlatform::ResolveServer(std::uint32_t entry)
{
    // entry is a position in the list the last EnumerateServers returned.
    return m_names.ResolveEntry(entry);
}

std::unique_ptr<BackgroundBrowse> WindowsPlatform::StartBrowse()
{
    // The same interfaces and time budget as the browse inside EnumerateServers, run in the
    // background.
    return std::make_unique<net::ThreadBrowse>(ListInterfaces(), net::BrowseBudgetMs);
}

std::string WindowsPlatform::Environment(const std::string& name)
{
    return EnvironmentVariable(name);
}

bool WindowsPlatform::OpenDocument(const QString& path, const QString& workingFolder)
{
    const std::intptr_t result = OpenWithShell(path, workingFolder);
    // Every call overwrites m_lastOpen, a success included, so Advice only ever reflects the
    // latest open: an unassociated .pdf returns 31, giving NoProgram with suffix pdf.
    m_lastOpen = {ShellFailureOf(result), result, QFileInfo(path).suffix()};
    return m_lastOpen.Failure == ShellFailure::None;
}

QString WindowsPlatform::SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                      const QString& filter)
{
    return ChooseFileToSave(parent, title, suggested, filter);
}

QString WindowsPlatform::ProgramFolder()
{
    // An empty or missing path falls back to Qt's folder, with its separators turned to
    // backslashes.
    if (const auto folder = ProgramFolderPath(); folder && !folder->empty())
        return QString::fromStdU16String(*folder);
    return QDir::toNativeSeparators(QtPlatform::ProgramFolder());
}

QString WindowsPlatform::ReportFolder()
{
    // Without a profile folder, Qt's report folder is used instead.
    if (const auto folder = ProfileFolder())
        return QString::fromStdU16String(*folder);
    return QDir::toNativeSeparators(QtPlatform::ReportFolder());
}

QString WindowsPlatform::DataFolder()
{
    const QString program = ProgramFolder();
    // The copy counts as portable only if the marker file sits beside the program.
    const bool portable = QFileInfo::exists(BesideProgram(program, PortableMarker));
    std::optional<QString> localAppData;
    if (const auto folder = LocalAppDataFolder())
        localAppData = QString::fromStdU16String(*folder);
    // The beside-the-program data folder is tested for writing only for a portable copy.
    return DataFolderFor(program, portable, portable && CanWriteIn(BesideProgram(program, PortableDataName)),
                         localAppData);
}

std::optional<LanGateway> WindowsPlatform::DefaultGateway()
{
    return ReadDefaultRoute();
}

QString WindowsPlatform::Advice(AdviceTopic topic)
{
    // After a failed open, every topic but EchoRefused gets the open's advice; a later successful
    // open resets Failure to None, and the plain advice returns.
    if (topic != AdviceTopic::EchoRefused && m_lastOpen.Failure != ShellFailure::None)
        return WindowsOpenAdvice(topic, m_lastOpen);
    return WindowsAdvice(topic);
}

std::string WindowsPlatform::LogCause(AdviceTopic topic)
{
    return WindowsLogCause(topic);
}

QString WindowsPlatform::CardMakerFolder()
{
    return CardMakerFolderIn(ProgramFolder());
}

// Without a byte-order mark older Notepads read a file in the ANSI code page, which has no room for most names of
// the world; with it every Notepad reads UTF-8.
QByteArray WindowsPlatform::TextFileBytes(const QString& text)
{
    // The mark comes first even for an empty text.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace platform::win
