// The real platform on Linux: composes one mechanism per file.
#pragma once

#include <QElapsedTimer>

#include "platform/Platform.h"

namespace platform {

class LinuxPlatform : public Platform {
public:
    LinuxPlatform();

    SocketsGrant SocketsStartup(std::uint16_t requestedVersion) override;
    int SocketsCleanup() override;
    void LogError(const std::string& text) override;
    bool LocalHostName(std::string& name) override;
    std::optional<std::vector<std::uint8_t>> ResolveName(const std::string& name) override;
    std::string ReverseName(std::uint32_t address) override;
    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, EchoReplyBuffer& reply,
                           int timeoutMs) override;
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                          std::uint32_t& length) override;
    std::unique_ptr<ServerBuffer> EnumerateServers() override;
    std::string Environment(const std::string& name) override;
    QDateTime Now() override;
    double MonotonicMs() override;
    void WaitForEvents(double maxMs) override;
    std::unique_ptr<Ticker> CreateTicker() override;
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    void ShowMessage(QWidget* parent, const QString& text, const QString& title) override;
    QString ProgramFolder() override;
    QString HomeFolder() override;

private:
    QElapsedTimer m_monotonic;
};

}  // namespace platform
