// The real platform on Windows: the Qt desktop base plus one Windows mechanism per file.
#pragma once

#include "platform/net/HostNames.h"
#include "platform/net/OsNames.h"
#include "platform/qt/QtPlatform.h"
#include "platform/windows/Remedies.h"
#include "platform/windows/Sockets.h"

namespace platform::win {

class WindowsPlatform : public qt::QtPlatform {
public:
    WindowsPlatform();
    SocketsGrant SocketsStartup(std::uint16_t requestedVersion) override;
    int SocketsCleanup() override;
    void LogError(const std::string& text) override;
    void LogNotice(const std::string& text) override;
    bool LocalHostName(std::string& name) override;
    std::optional<std::vector<std::uint8_t>> ResolveName(const std::string& name) override;
    std::string ReverseName(std::uint32_t address, NameSource& source) override;
    std::string AdapterLabel(std::uint32_t address) override;
    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                           int timeoutMs) override;
    std::optional<NeighbourSighting> NeighbourMac(std::uint32_t address, double sinceMs) override;
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                          std::uint32_t& length) override;
    std::unique_ptr<ServerBuffer> EnumerateServers() override;
    std::optional<std::vector<std::uint8_t>> ResolveServer(std::uint32_t entry) override;
    std::unique_ptr<BackgroundBrowse> StartBrowse() override;
    // The variable's UTF-16 value as UTF-8, as the seam carries texts.
    std::string Environment(const std::string& name) override;
    // ShellExecuteW tells whether a program took the file.
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;
    QString ProgramFolder() override;
    QString ReportFolder() override;
    // The portable copy's beside itself, an installed copy's in the user's local application data (PortableCopy.h).
    QString DataFolder() override;
    std::optional<LanGateway> DefaultGateway() override;
    QByteArray TextFileBytes(const QString& text) override;
    QString Advice(AdviceTopic topic) override;
    std::string LogCause(AdviceTopic topic) override;
    QString CardMakerFolder() override;

private:
    WinsockSession m_winsock;  // first in, last out: everything below may use sockets
    net::OsNames m_system;
    // Remembers the last enumeration's browsed names for the lookups that follow it.
    net::HostNames m_names{m_system};
    // Why the last file handed to the shell did not open, for the advice the message after it gives.
    ShellAttempt m_lastOpen;
};

}  // namespace platform::win
