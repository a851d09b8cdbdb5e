// Times the window of known devices over a memory of 10,000 devices on one network: opening it (the memory read, the
// table laid out and drawn), scrolling it a page at a time, sorting and filtering, with the peak memory it took.
//     QT_QPA_PLATFORM=offscreen build/bin/known_devices_window_bench [registry folder [memory folder, kept]]
// The card makers come from the registry folder (Debian's ieee-data by default), as in the program. Goal: open within
// 300 ms; no page of scrolling long enough to be seen as a stall (a frame, 16 ms, is the mark).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "known/Remember.h"
#include "makers/CardMakers.h"
#include "platform/fake/FakePlatform.h"
#include "window/KnownDevicesModel.h"
#include "window/KnownDevicesWindow.h"

namespace {

constexpr int Devices = 10000;
constexpr int Scans = 3;

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This thread's CPU time: on a busy machine wall time also counts the turns other processes took.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string Mac(int i)
{
    char text[18];
    // Real makers' blocks, so the maker column looks names up as it does for real cards.
    static const char* blocks[] = {"00-1A-2B", "B8-27-EB", "00-80-77", "3C-5A-B4"};
    std::snprintf(text, sizeof text, "%s-%02X-%02X-%02X", blocks[i % 4], (i >> 16) & 0xff, (i >> 8) & 0xff, i & 0xff);
    return text;
}

// Every device in every scan but the last, which misses a tenth of them: absent ones to show.
std::vector<known::Sighting> ScanOf(int s)
{
    std::vector<known::Sighting> rows;
    for (int i = 0; i < Devices; ++i)
        if (s + 1 < Scans || i % 10 != 0)
            rows.push_back({Mac(i), "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                                        std::to_string(i % 256),
                            "equipo-" + std::to_string(i), 1, i % 7 != 0});
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A second argument keeps the memory in that folder, to look at afterwards.
    const bool own = argc < 3;
    const std::filesystem::path folder =
        own ? std::filesystem::temp_directory_path() / ("vindra-known-window-bench-" + std::to_string(::getpid()))
            : std::filesystem::path(argv[2]);
    const known::Network network{"10.0.0.0/24", "00-1A-2B-00-00-01"};
    for (int s = 0; s < Scans; ++s) {
        const std::string when = "2026-03-14T1" + std::to_string(s) + ":00:00";
        if (!known::RememberScan(folder, network, {known::ScanMode::Sweep, when, when, false}, ScanOf(s)).Memories) {
            std::fprintf(stderr, "the memory could not be filled\n");
            return 1;
        }
    }
    const auto bytes = std::filesystem::file_size(folder / known::StoreFileName);

    platform::FakePlatform os;
    os.DataFolderPath = QString::fromStdString(folder.string());
    const CardMakers makers =
        CardMakers::FromFolder((argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr/share/ieee-data"))
                                   .toStdU16String());
    const double peakBefore = PeakMiB();

    // Opened as the menu opens it: made, read, shown, and its first screen drawn.
    const auto opening = std::chrono::steady_clock::now();
    const double openingCpu = CpuMs();
    KnownDevicesWindow window(os, makers.Empty() ? nullptr : &makers, known::KnownDevices::BusyWaitMs);
    window.Open(network);
    window.Table->viewport()->grab();
    const double openMs = Ms(opening);
    const double openCpuMs = CpuMs() - openingCpu;
    const double peakOpen = PeakMiB();
    const int rows = window.Table->model()->rowCount();

    // A page at a time to the end, each page drawn before the next.
    QScrollBar* bar = window.Table->verticalScrollBar();
    std::vector<double> pages, pagesCpu;
    while (bar->value() < bar->maximum()) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuMs();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        window.Table->viewport()->grab();
        pagesCpu.push_back(CpuMs() - cpu);
        pages.push_back(Ms(start));
    }

    std::vector<double> sorts;
    for (int column = 0; column < KnownDevicesModel::ColumnCount; ++column) {
        const auto start = std::chrono::steady_clock::now();
        window.Table->sortByColumn(column, Qt::AscendingOrder);
        window.Table->viewport()->grab();
        sorts.push_back(Ms(start));
    }
    // The memory's part of the opening: one visit that lists the network's devices.
    const auto listing = std::chrono::steady_clock::now();
    const auto listed = known::ListDevices(folder, 1);
    const double listMs = Ms(listing);
    if (!listed.Value)
        return 1;
    // A filter typed a key at a time: each key filters every row again.
    std::vector<double> keys;
    QString typed;
    for (const QChar c : QStringLiteral("equipo-99")) {
        typed += c;
        const auto start = std::chrono::steady_clock::now();
        window.Filter->setText(typed);
        window.Table->viewport()->grab();
        keys.push_back(Ms(start));
    }
    const double peakEnd = PeakMiB();

    std::printf("| Known-devices window, %d devices on one network | Figure | Goal |\n|---|---|---|\n", rows);
    std::printf("| memory file | %.1f MiB | |\n", static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("| open: read, lay out, first screen drawn; wall (CPU) | %.0f (%.0f) ms | < 300 ms |\n", openMs,
                openCpuMs);
    std::printf("| scroll a page and draw it: median / slowest of %zu; wall (CPU) | %.1f / %.1f (%.1f / %.1f) ms | "
                "< 16 ms |\n",
                pages.size(), Median(pages), *std::max_element(pages.begin(), pages.end()), Median(pagesCpu),
                *std::max_element(pagesCpu.begin(), pagesCpu.end()));
    std::printf("| of which the memory's visit (open, check, list) | %.0f ms | |\n", listMs);
    std::printf("| sort by a column: median / slowest of 9 (the slowest: column %d) | %.0f / %.0f ms | |\n",
                static_cast<int>(std::max_element(sorts.begin(), sorts.end()) - sorts.begin()), Median(sorts),
                *std::max_element(sorts.begin(), sorts.end()));
    std::printf("| filter, one key typed: median / slowest of %zu | %.0f / %.0f ms | |\n", keys.size(), Median(keys),
                *std::max_element(keys.begin(), keys.end()));
    std::printf("| peak resident memory: before opening / open / after sorting and filtering | %.1f / %.1f / %.1f MiB "
                "| |\n",
                peakBefore, peakOpen, peakEnd);
    if (own)
        std::filesystem::remove_all(folder);
    return 0;
}
