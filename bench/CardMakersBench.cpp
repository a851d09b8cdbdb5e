// Times loading the IEEE registry files the row tooltips name card makers from, and what the tables hold.
//     build/bin/card_makers_bench [folder]     (default /usr/share/ieee-data)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

#include "makers/CardMakers.h"

namespace {

// Scans /proc/self/status for the line starting "VmRSS:" and parses the number after that
// six-character prefix; std::stol skips the leading spaces and stops at the unit, so the result is
// in KiB.
long ResidentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    // No VmRSS line was found, so -1 is returned; the growth printed later is then not meaningful.
    return -1;
}

// CPU time of this process: on a busy machine wall time also counts the turns other processes took.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Takes its own copy to sort; with 20 values it returns index 10, the upper of the two middle
// ones.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "/usr/share/ieee-data";
    using Clock = std::chrono::steady_clock;

    // The first load is the one the user waits for; the process has touched nothing of the registry before.
    const long rssBefore = ResidentKib();
    // In glibc, uordblks is the count of bytes in allocated heap chunks, so the difference across
    // the load is the heap the tables keep.
    const std::size_t heapBefore = mallinfo2().uordblks;
    const auto started = Clock::now();
    const double startedCpu = CpuMs();
    CardMakers makers = CardMakers::FromFolder(folder);
    const double firstCpuMs = CpuMs() - startedCpu;
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    const std::size_t heapAfter = mallinfo2().uordblks;
    const long rssAfter = ResidentKib();
    // An empty table means no registry file was read from the folder; the timings would mean
    // nothing, so the run stops with status 1.
    if (makers.Empty()) {
        std::printf("no registry files in %s\n", folder.c_str());
        return 1;
    }

    std::vector<double> loads, loadsCpu;
    // Each reload's tables are freed at the end of its turn, so later loads start from the heap
    // state the first one left.
    for (int i = 0; i < 20; ++i) {
        const auto t = Clock::now();
        const double cpu = CpuMs();
        const CardMakers again = CardMakers::FromFolder(folder);
        loadsCpu.push_back(CpuMs() - cpu);
        loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }

    // A fixed seed gives the same 200,000 MACs on every run; each 32-bit draw is cut to its low
    // byte.
    std::mt19937 random(7);
    std::vector<std::array<std::uint8_t, 6>> macs(200000);
    for (auto& mac : macs)
        for (auto& byte : mac)
            byte = static_cast<std::uint8_t>(random());
    std::size_t named = 0;
    const auto lookups = Clock::now();
    for (const auto& mac : macs)
        named += makers.MakerOf(mac).empty() ? 0 : 1;
    // Total nanoseconds divided by 200,000 gives the time of one lookup.
    const double lookupNs =
        std::chrono::duration<double, std::nano>(Clock::now() - lookups).count() / static_cast<double>(macs.size());

    std::printf("| figure | value | target |\n|---|---|---|\n");
    std::printf("| assignments loaded | %zu | |\n", makers.Count());
    std::printf("| first load, wall | %.1f ms | < 50 ms |\n", firstMs);
    std::printf("| first load, CPU | %.1f ms | < 50 ms |\n", firstCpuMs);
    std::printf("| load, median of 20, wall | %.1f ms | < 50 ms |\n", Median(loads));
    std::printf("| load, median of 20, CPU | %.1f ms | < 50 ms |\n", Median(loadsCpu));
    std::printf("| tables held | %.2f MiB | a few MiB |\n", static_cast<double>(makers.BytesHeld()) / (1 << 20));
    std::printf("| heap in use after the first load | %.2f MiB | a few MiB |\n",
                static_cast<double>(heapAfter - heapBefore) / (1 << 20));
    std::printf("| resident set growth, first load | %.2f MiB | |\n", static_cast<double>(rssAfter - rssBefore) / 1024);
    // The share of MACs that got a maker name: for example, 1,000 named gives 0.50%.
    std::printf("| one lookup (random MACs, %.2f%% named) | %.0f ns | |\n",
                100.0 * static_cast<double>(named) / static_cast<double>(macs.size()), lookupNs);
    return 0;
}
