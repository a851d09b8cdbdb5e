// Times a hover over a result row as the toolkit asks for one (the tip's text built, the tip laid out and shown,
// offscreen) where the rows hold the worst a network or a store someone else wrote can give: 1,024 names that all
// read alike, look-alike names of 8,192 characters (the longest text a WS-Discovery answer may carry), a flood of
// 128 such names, and an earlier name of 1 MiB in the memory's lines.
//     build/bin/hover_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>

#include "platform/fake/FakePlatform.h"
#include "platform/net/WsdBrowser.h"
#include "window/MemoryLines.h"
#include "window/LookAlikes.h"
#include "window/principal.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Fill(principal& window, const QStringList& names)
{
    for (QListWidget* list : {window.ListMACH, window.ListIP, window.ListMAC})
        list->clear();
    for (int row = 0; row < names.size(); ++row) {
        window.ListMACH->addItem(names[row]);
        window.ListIP->addItem(QStringLiteral("198.18.%1.%2").arg(row / 250).arg(1 + row % 250));
        window.ListMAC->addItem(QString());
    }
    QApplication::processEvents();
}

// Hovers over row 0's name cell as the toolkit does, runs times; prints the median time the hover event took and
// the tip's length. The lists' own repaint after the tip goes is not the hover's and is left out.
void Hover(const char* what, principal& window, int runs)
{
    QListWidget* list = window.ListMACH;
    const QPoint at = list->visualItemRect(list->item(0)).center();
    std::vector<double> times;
    qsizetype length = 0;
    for (int i = 0; i < runs; ++i) {
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        const auto started = Clock::now();
        QApplication::sendEvent(list->viewport(), &event);
        times.push_back(Ms(started));
        length = QToolTip::text().size();
        QToolTip::hideText();
        QApplication::processEvents();
    }
    std::printf("| %s | %.1f ms | %lld | < 50 ms, a few lines |\n", what, Median(times), static_cast<long long>(length));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::FakePlatform os;
    principal window(os);
    window.show();
    QApplication::processEvents();

    std::printf("| hover over a row | median | tip's characters | target |\n|---|---|---|---|\n");
    QStringList alike{QStringLiteral("alpha-ws")};
    while (alike.size() < 1024)
        alike << QStringLiteral(u"\u0430lpha-ws");
    Fill(window, alike);
    Hover("among 1,024 names that read alike", window, 20);

    const QString longName(8192, u'o');
    QString longTwin = longName;
    longTwin[0] = u'\u043E';
    Fill(window, QStringList{longName, longTwin, longTwin, longTwin, longTwin, longTwin, longTwin});
    Hover("7 look-alike names of 8,192 characters", window, 20);

    // A flood of computer endpoints, as many as the WS-Discovery browse keeps, whose metadata names each one with
    // the longest text an answer may carry: every hover reads every row's name for its look-alikes.
    QStringList flood;
    while (flood.size() < static_cast<qsizetype>(platform::net::WsdBrowser::MaxEndpoints))
        flood << QString::number(flood.size()) + QString(8192, u'w');
    Fill(window, flood);
    Hover("among 128 WS-Discovery names of 8,192 characters", window, 20);

    known::Memory memory;
    memory.FirstSeen = "2026-03-14T11:00:00";
    memory.Before = {{"198.18.0.20", std::string(1 << 20, 'x')}};
    std::vector<double> memoryTimes;
    QString lines;
    for (int i = 0; i < 20; ++i) {
        const auto started = Clock::now();
        lines = MemoryLines(memory);
        memoryTimes.push_back(Ms(started));
    }
    Fill(window, QStringList{QStringLiteral("alpha-ws")});
    window.ListMACH->item(0)->setData(MemoryRole, lines);
    Hover("with an earlier name of 1 MiB in the memory", window, 20);

    std::printf("\n| work | median | target |\n|---|---|---|\n");
    std::printf("| the memory's lines of a 1 MiB earlier name (once per scan and row) | %.2f ms | < 1 ms |\n",
                Median(memoryTimes));
    QStringList addresses;
    for (int row = 0; row < alike.size(); ++row)
        addresses << QString::number(row);
    std::vector<double> skeletonTimes;
    for (int i = 0; i < 20; ++i) {
        const auto started = Clock::now();
        LookAlikeLines(alike, addresses, 0);
        skeletonTimes.push_back(Ms(started));
    }
    std::printf("| look-alike lines among 1,024 rows, every skeleton once | %.1f ms | < 50 ms |\n",
                Median(skeletonTimes));
    return 0;
}
