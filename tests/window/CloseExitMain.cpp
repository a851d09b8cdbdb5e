// Closing the window in the middle of a sweep ends the program: on a real event loop, with the program's own
// clock and event wait (QtPlatform) and only the network scripted, the application's loop must return soon after
// the close and the sweep must probe no more.
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "lnrc/lnrc.h"
#include "platform/CrashExit.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/QtPlatform.h"
#include "window/principal.h"

namespace {

// The program's own clock, event wait and desktop services, over the scripted network of the fake platform.
class ScriptedNetworkPlatform : public platform::qt::QtPlatform {
public:
    platform::FakePlatform Network;

    platform::SocketsGrant SocketsStartup(std::uint16_t version) override { return Network.SocketsStartup(version); }
    int SocketsCleanup() override { return Network.SocketsCleanup(); }
    void LogError(const std::string& text) override { Network.LogError(text); }
    void LogNotice(const std::string& text) override { Network.LogNotice(text); }
    bool LocalHostName(std::string& name) override { return Network.LocalHostName(name); }
    std::optional<std::vector<std::uint8_t>> ResolveName(const std::string& name) override
    {
        return Network.ResolveName(name);
    }
    std::string ReverseName(std::uint32_t address, platform::NameSource& source) override
    {
        return Network.ReverseName(address, source);
    }
    std::string AdapterLabel(std::uint32_t address) override { return Network.AdapterLabel(address); }
    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData,
                           platform::EchoReplyBuffer& reply, int timeoutMs) override
    {
        return Network.SendEcho(destination, requestData, reply, timeoutMs);
    }
    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac,
                          std::uint32_t& length) override
    {
        return Network.SendArp(destination, mac, length);
    }
    std::optional<platform::NeighbourSighting> NeighbourMac(std::uint32_t address, double sinceMs) override
    {
        return Network.NeighbourMac(address, sinceMs);
    }
    std::unique_ptr<platform::ServerBuffer> EnumerateServers() override { return Network.EnumerateServers(); }
    QString SaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override
    {
        return Network.SaveFileName(parent, title, suggested, filter);
    }
    std::optional<std::vector<std::uint8_t>> ResolveServer(std::uint32_t entry) override
    {
        return Network.ResolveServer(entry);
    }
    std::unique_ptr<platform::BackgroundBrowse> StartBrowse() override { return Network.StartBrowse(); }
    QByteArray TextFileBytes(const QString& text) override { return Network.TextFileBytes(text); }
    QString Advice(platform::AdviceTopic topic) override { return Network.Advice(topic); }
    std::string LogCause(platform::AdviceTopic topic) override { return Network.LogCause(topic); }
    QString CardMakerFolder() override { return Network.CardMakerFolder(); }
    std::optional<platform::LanGateway> DefaultGateway() override { return Network.DefaultGateway(); }
    QString DataFolder() override { return Network.DataFolder(); }
};

}  // namespace

int main(int argc, char** argv)
{
    platform::ExitNonZeroOnCrash();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qputenv("COMPUTERNAME", "scanner");
    ScriptedNetworkPlatform os;
    os.Network.SilentEcho.CostMs = 0;
    os.Network.ForwardNames["scanner"] = {198, 18, 0, 7};

    principal window(os);
    window.opc_ap->setChecked(true);
    window.show();

    QElapsedTimer sinceClose;
    std::size_t echoesAtClose = 0;
    QTimer::singleShot(0, &window, [&] { window.cmdMac->click(); });
    // Closed once the sweep is under way, its first two echoes sent: not at a fixed time after the start, which on a
    // loaded machine (tests running side by side) came before the first echo.
    QTimer underWay;
    QObject::connect(&underWay, &QTimer::timeout, &window, [&] {
        if (os.Network.CallsStartingWith("echo ").size() < 2)
            return;
        underWay.stop();
        echoesAtClose = os.Network.CallsStartingWith("echo ").size();
        sinceClose.start();
        window.close();
    });
    underWay.start(5);
    // Should the program hang, this ends it with a failure instead of waiting for the test's time limit.
    QTimer::singleShot(20000, [] { std::fprintf(stderr, "the application did not end\n"), std::_Exit(1); });

    const int result = app.exec();
    const std::size_t echoes = os.Network.CallsStartingWith("echo ").size();
    std::printf("application loop returned %d, %.1f ms after the close; %zu echoes sent, %zu at the close\n", result,
                static_cast<double>(sinceClose.nsecsElapsed()) / 1e6, echoes, echoesAtClose);
    if (echoesAtClose == 0 || echoes != echoesAtClose || echoes >= 255) {
        std::fprintf(stderr, "the sweep went on after the close\n");
        return 1;
    }
    return 0;
}
