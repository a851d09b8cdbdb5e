// Drives the real window on the real platform inside a lab namespace: one scan, then its rows and timings on stdout,
// with --scroll every list scrolled in turn and what each row tells on hover, and with --report a press of the
// report button, which writes the report to $HOME; with the options of DeviceSteps.h own names and the window of known
// devices.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

// LabPlatform.h of the folder whose build makes this driver: tests/lab for Linux, tests/winlab for Windows. Found
// through the include path alone: a quoted name would find tests/lab's first, beside this file, on either OS.
#include <LabPlatform.h>
#include "tests/lab/DeviceSteps.h"
#include "window/principal.h"

namespace {

// Adds up the time spent probing answering and silent addresses, for the benchmark.
class TimingPlatform : public LabPlatform {
public:
    // The memory's visit runs aside: the rows are read once its answer has come back to the window.
    void RunAside(QObject* context, std::function<void()> work, std::function<void()> done) override
    {
        ++m_aside;
        LabPlatform::RunAside(context, std::move(work), [this, done = std::move(done)] {
            done();
            --m_aside;
        });
    }
    bool AsideDone() const { return m_aside == 0; }

    std::uint32_t SendEcho(std::uint32_t destination, const std::string& requestData, platform::EchoReplyBuffer& reply,
                           int timeoutMs) override
    {
        const auto started = std::chrono::steady_clock::now();
        const auto replies = LabPlatform::SendEcho(destination, requestData, reply, timeoutMs);
        Spent(destination, started);
        if (replies)
            m_answered.insert(destination);
        return replies;
    }

    std::uint32_t SendArp(std::uint32_t destination, std::array<std::uint8_t, 8>& mac, std::uint32_t& length) override
    {
        const auto started = std::chrono::steady_clock::now();
        const auto result = LabPlatform::SendArp(destination, mac, length);
        Spent(destination, started);
        return result;
    }

    std::string ReverseName(std::uint32_t address, platform::NameSource& source) override
    {
        const auto started = std::chrono::steady_clock::now();
        std::string name = LabPlatform::ReverseName(address, source);
        Spent(address, started);
        return name;
    }

    void PrintProbeTimes() const
    {
        double answering = 0, silent = 0;
        int silentCount = 0;
        for (const auto& [address, ms] : m_spentMs)
            if (m_answered.count(address)) {
                answering += ms;
            } else {
                silent += ms;
                ++silentCount;
            }
        std::printf("TIME answering-probes-ms=%.0f\nTIME silent-addresses=%d\nTIME silent-probes-ms=%.0f\n", answering,
                    silentCount, silent);
        std::fflush(stdout);
    }

private:
    void Spent(std::uint32_t address, std::chrono::steady_clock::time_point started)
    {
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
        m_spentMs[address] += spent.count();
    }

    std::map<std::uint32_t, double> m_spentMs;
    std::set<std::uint32_t> m_answered;
    int m_aside = 0;  // visits handed aside whose answer has not come back yet
};

struct Options {
    bool Sweep = true;     // --mode ap (subnet sweep) or pc (neighbourhood)
    qint64 StopAfterMs = -1;
    qint64 LimitMs = 240000;
    bool Scroll = false;   // --scroll: after the rows, scroll each list and print every list's top row
    bool Report = false;
    DeviceSteps Devices;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--report") {
            options.Report = true;
            continue;
        }
        if (TakeDeviceOption(arg, value, options.Devices)) {
            ++i;
            continue;
        }
        if (arg == "--mode" && value && (std::strcmp(value, "ap") == 0 || std::strcmp(value, "pc") == 0))
            options.Sweep = std::strcmp(value, "ap") == 0;
        else if (arg == "--stop-after-ms" && value)
            options.StopAfterMs = std::atoll(value);
        else if (arg == "--limit-ms" && value)
            options.LimitMs = std::atoll(value);
        else if (arg == "--scroll") {
            options.Scroll = true;
            continue;
        } else
            return false;
        ++i;
    }
    return true;
}

QString RowText(const QListWidget* list, int row)
{
    return row < list->count() ? list->item(row)->text() : QString();
}

void PrintRows(const principal& window)
{
    const int rows = std::max({window.ListMACH->count(), window.ListIP->count(), window.ListMAC->count()});
    for (int row = 0; row < rows; ++row)
        std::printf("ROW %s|%s|%s\n", RowText(window.ListMACH, row).toUtf8().constData(),
                    RowText(window.ListIP, row).toUtf8().constData(),
                    RowText(window.ListMAC, row).toUtf8().constData());
    // The rows the memory of known devices marks as new to this network.
    for (int row = 0; row < window.ListIP->count(); ++row)
        if (window.ListIP->item(row)->font().bold())
            std::printf("BOLD %d\n", row);
    std::fflush(stdout);
}

// One line per list: what moved it, then for each of the three lists its top row and that row's text.
void PrintTopRows(const principal& window, const char* moved, const char* how)
{
    std::printf("TOP %s %s", moved, how);
    for (const QListWidget* list : {window.ListMACH, window.ListIP, window.ListMAC}) {
        const int top = list->indexAt(QPoint(2, 2)).row();
        std::printf("|%d=%s", top, RowText(list, std::max(top, 0)).toUtf8().constData());
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Moves each list as a user would, with the wheel, the keyboard and its scroll bar, back to the top in between.
void ScrollEachList(principal& window)
{
    for (QListWidget* list : {window.ListMACH, window.ListIP, window.ListMAC}) {
        const QByteArray name = list->objectName().toUtf8();
        list->verticalScrollBar()->setValue(0);
        const QPoint at = list->viewport()->rect().center();
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        QApplication::processEvents();
        PrintTopRows(window, name.constData(), "wheel");

        // The selection moves a page at a time; the lists scroll once it passes the bottom row.
        list->setCurrentRow(0);
        list->verticalScrollBar()->setValue(0);
        list->setFocus();
        for (int page = 0; page < 2; ++page) {
            QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(list, &pageDown);
        }
        QApplication::processEvents();
        PrintTopRows(window, name.constData(), "keys");

        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        PrintTopRows(window, name.constData(), "scrollbar");
    }
    // What hovering over each row would tell, one line per row.
    for (int row = 0; row < window.ListMACH->count(); ++row) {
        QString details = window.RowDetailsOf(row);
        details.replace(u'\n', QStringLiteral("\\n"));
        std::printf("TIP %d|%s\n", row, details.toUtf8().constData());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--mode ap|pc] [--stop-after-ms N] [--limit-ms N] [--scroll] [--report] "
                     "[--own-name ADDRESS=TEXT] [--known-devices FILE] [--shots DIR]\n",
                     argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    TimingPlatform os;
    principal window(os);  // builds the form and runs its load handler, as the program does
    (options.Sweep ? window.opc_ap : window.opc_pc)->setChecked(true);
    window.show();
    QApplication::processEvents();
    std::printf("TIME start-to-shown-ms=%lld\n", static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
    // What the scan button's hover says a press would walk, read before the press as a user would.
    if (options.Sweep)
        std::printf("SWEEPTIP %s\n", window.SweepTip().toUtf8().constData());
    std::fflush(stdout);

    qint64 stopPressedAt = -1;
    qint64 pressedAt = -1;

    // A host's row is whole once its MAC cell is added, the last of its three; when that happened tells how long a
    // user waited for it.
    QObject::connect(window.ListMAC->model(), &QAbstractItemModel::rowsInserted, &window,
                     [&](const QModelIndex&, int first, int) {
                         std::printf("SHOWN %s|%lld\n", window.ListIP->item(first)->text().toUtf8().constData(),
                                     static_cast<long long>(clock.elapsed() - pressedAt));
                     });

    // The display is over once the scan has returned and the timer has switched itself off after its last tick. The
    // watch starts only once the scan has returned: woken every 20 ms through the scan's pauses, it would add its own
    // wake-ups to the program's CPU that the bench reads.
    QTimer watch;
    QTimer limit;
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
        if (!window.TimerShow->Enabled() && os.AsideDone()) {
            watch.stop();
            limit.stop();
            PrintRows(window);
            if (options.Scroll)
                ScrollEachList(window);
            if (options.Report)
                window.cmdCopiar->click();
            if (options.Devices.Any() && !RunDeviceSteps(window, options.Devices)) {
                app.exit(4);
                return;
            }
            app.exit(0);
        }
    });
    // The scan may be suspended deep inside a pause; leaving at once is the only sure way out.
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &window, [&] {
        std::printf("TIMEOUT after %lld ms\n", static_cast<long long>(clock.elapsed()));
        PrintRows(window);
        std::fflush(stdout);
        std::_Exit(3);
    });
    limit.start(static_cast<int>(std::min<qint64>(options.LimitMs, std::numeric_limits<int>::max())));

    // The press runs the whole scan inside it, so it must come from within the running event loop.
    QTimer::singleShot(0, &window, [&] {
        if (options.StopAfterMs >= 0)
            QTimer::singleShot(options.StopAfterMs, &window, [&] {
                stopPressedAt = clock.elapsed();
                window.cmdMac->click();
            });
        pressedAt = clock.elapsed();
        window.cmdMac->click();
        const qint64 returnedAt = clock.elapsed();
        std::printf("TIME scan-ms=%lld\n", static_cast<long long>(returnedAt - pressedAt));
        if (stopPressedAt >= 0)
            std::printf("TIME stop-latency-ms=%lld\n", static_cast<long long>(returnedAt - stopPressedAt));
        os.PrintProbeTimes();
        std::fflush(stdout);
        watch.start(20);
    });

    return app.exec();
}
