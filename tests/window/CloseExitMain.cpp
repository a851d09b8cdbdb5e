// Closing the window in the middle of a sweep ends the program: on a real event loop and clock, with only the
// network scripted, the application's loop must return soon after the close and the sweep must probe no more.
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "lnrc/lnrc.h"
#include "platform/fake/FakePlatform.h"
#include "window/principal.h"

namespace {

class RealClockPlatform : public platform::FakePlatform {
public:
    RealClockPlatform() { m_clock.start(); }
    double MonotonicMs() override { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }
    void WaitForEvents(double maxMs) override
    {
        ++WaitCount;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(maxMs + 0.999), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QElapsedTimer m_clock;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RealClockPlatform os;
    os.SilentEcho.CostMs = 0;
    os.ForwardNames["scanner"] = {198, 18, 0, 7};
    os.Env["COMPUTERNAME"] = "scanner";

    principal window(os);
    window.opc_ap->setChecked(true);
    window.show();

    QElapsedTimer sinceClose;
    std::size_t echoesAtClose = 0;
    QTimer::singleShot(0, &window, [&] { window.cmdMac->click(); });
    QTimer::singleShot(300, &window, [&] {
        echoesAtClose = os.CallsStartingWith("echo ").size();
        sinceClose.start();
        window.close();
    });
    // Should the program hang, this ends it with a failure instead of waiting for the test's time limit.
    QTimer::singleShot(20000, [] { std::fprintf(stderr, "the application did not end\n"), std::_Exit(1); });

    const int result = app.exec();
    const std::size_t echoes = os.CallsStartingWith("echo ").size();
    std::printf("application loop returned %d, %.1f ms after the close; %zu echoes sent, %zu at the close\n", result,
                static_cast<double>(sinceClose.nsecsElapsed()) / 1e6, echoes, echoesAtClose);
    if (echoesAtClose == 0 || echoes != echoesAtClose || echoes >= 255) {
        std::fprintf(stderr, "the sweep went on after the close\n");
        return 1;
    }
    return 0;
}
