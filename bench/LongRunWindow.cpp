// Runs the real window on the real platform through many scans in one process, each with its whole display after
// it, and prints the resident set size after every scan: what a program left open for a day would grow by.
// Pauses, the display's ticks and the echo time-out run faster by a factor (--quick), so hundreds of scans take
// minutes; the window does everything else as it always does, painting included.
//
//     longrun_window [--mode pc|ap] [--scans N] [--quick K]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/linux/LinuxPlatform.h"
#include "window/principal.h"

namespace {

// A ticker whose intervals are a fraction of what the window asks for.
class QuickTicker : public platform::Ticker {
public:
    QuickTicker(std::unique_ptr<platform::Ticker> inner, int factor) : m_inner(std::move(inner)), m_factor(factor) {}
    void SetHandler(std::function<void()> handler) override { m_inner->SetHandler(std::move(handler)); }
    void SetInterval(int ms) override { m_inner->SetInterval(std::max(1, ms / m_factor)); }
    void SetEnabled(bool enabled) override { m_inner->SetEnabled(enabled); }
    bool Enabled() const override { return m_inner->Enabled(); }

private:
    std::unique_ptr<platform::Ticker> m_inner;
    int m_factor;
};

// The Linux platform on a clock that runs factor times faster for the window's pauses; message boxes are counted,
// not shown, and nothing is opened.
class QuickPlatform : public platform::sys::LinuxPlatform {
public:
    explicit QuickPlatform(int factor) : m_factor(factor) {}
    double MonotonicMs() override { return LinuxPlatform::MonotonicMs() * m_factor; }
    void WaitForEvents(double maxMs) override { LinuxPlatform::WaitForEvents(maxMs / m_factor); }
    std::unique_ptr<platform::Ticker> CreateTicker() override
    {
        return std::make_unique<QuickTicker>(LinuxPlatform::CreateTicker(), m_factor);
    }
    // Silent addresses are most of a sweep; their echo time-out shrinks with the pauses.
    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, platform::EchoReplyBuffer& reply,
                           int timeoutMs) override
    {
        return LinuxPlatform::SendEcho(destination, requestData, reply, std::max(1, timeoutMs / m_factor));
    }
    void ShowMessage(QWidget*, const QString& text, const QString&) override
    {
        if (text.startsWith(QStringLiteral("Red procesada")))
            ++Finished;
        else
            ++Other;
    }
    bool OpenDocument(const QString&, const QString&) override { return true; }

    int Finished = 0;  // displays that reached their last tick
    int Other = 0;

private:
    int m_factor;
};

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    bool sweep = false;
    int scans = 250;
    int quick = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mode") == 0)
            sweep = std::strcmp(argv[i + 1], "ap") == 0;
        else if (std::strcmp(argv[i], "--scans") == 0)
            scans = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--quick") == 0)
            quick = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: %s [--mode pc|ap] [--scans N] [--quick K]\n", argv[0]);
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QuickPlatform os(quick);
    principal window(os);
    (sweep ? window.opc_ap : window.opc_pc)->setChecked(true);
    window.show();
    QApplication::processEvents();
    std::printf("RSS scan=0 kib=%ld\n", ResidentKiB());
    std::fflush(stdout);

    int done = 0;
    bool scanning = false;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, &window, [&] {
        if (scanning || window.TimerShow->Enabled())
            return;  // the scan or its display is still running
        if (done > 0) {
            std::printf("RSS scan=%d kib=%ld rows=%d\n", done, ResidentKiB(), window.ListIP->count());
            std::fflush(stdout);
        }
        if (done == scans) {
            step.stop();
            std::printf("DONE scans=%d finished-displays=%d other-messages=%d\n", done, os.Finished, os.Other);
            std::fflush(stdout);
            app.exit(0);
            return;
        }
        // The press runs the whole scan inside it, within the event loop as a user's press does.
        scanning = true;
        window.cmdMac->click();
        scanning = false;
        ++done;
    });
    step.start(5);
    return app.exec();
}
