// The real platform on Linux: the Qt desktop base plus one Linux mechanism per file.
#pragma once

#include "platform/linux/XdgOpen.h"
#include "platform/net/HostNames.h"
#include "platform/net/OsNames.h"
#include "platform/qt/QtPlatform.h"

namespace platform::sys {

class LinuxPlatform : public qt::QtPlatform {
public:
    LinuxPlatform();
    SocketsGrant SocketsStartup(std::uint16_t requestedVersion) override;
    int SocketsCleanup() override;
    void LogError(const std::string& text) override;
    void LogNotice(const std::string& text) override;
    bool LocalHostName(std::string& name) override;
    std::optional<std::vector<std::uint8_t>> ResolveName(const std::string& name) override;
    std::string ReverseName(std::uint32_t address, NameSource& source) override;
    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                           int timeoutMs) override;
    std::optional<NeighbourSighting> NeighbourMac(std::uint32_t address, double sinceMs) override;
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                          std::uint32_t& length) override;
    std::unique_ptr<ServerBuffer> EnumerateServers() override;
    std::optional<std::vector<std::uint8_t>> ResolveServer(std::uint32_t entry) override;
    std::unique_ptr<BackgroundBrowse> StartBrowse() override;
    std::optional<LanGateway> DefaultGateway() override;
    QString ReportFolder() override;
    QString DataFolder() override;
    QByteArray TextFileBytes(const QString& text) override;
    QString Advice(AdviceTopic topic) override;
    std::string LogCause(AdviceTopic topic) override;
    QString CardMakerFolder() override;
    std::string AdapterLabel(std::uint32_t address) override;
    // xdg-open tells whether a program took the file, which Qt's launcher does not.
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;

private:
    net::OsNames m_system;
    // Remembers the last enumeration's names for the lookups that follow it.
    net::HostNames m_names{m_system};
    // Why the last file handed to the desktop did not open, for the advice the message after it gives.
    OpenAttempt m_lastOpen;
};

}  // namespace platform::sys
