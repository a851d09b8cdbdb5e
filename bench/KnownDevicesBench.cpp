// Times the memory of known devices holding 10,000 devices: what the hover of one row costs to look up, and one
// scan's visit (open and check the file, read every row's past, write the scan in one transaction, close).
//     build/bin/known_devices_bench [folder]     (default: a new folder under /tmp, removed at the end)
// Goals: lookup under 1 ms, a scan's visit under 50 ms.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "known/Remember.h"

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of this process: on a busy machine wall time also counts the turns other processes took.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

std::string Mac(int i)
{
    char text[18];
    std::snprintf(text, sizeof text, "02-00-00-00-%02X-%02X", (i >> 8) & 0xff, i & 0xff);
    return text;
}

known::Network NetworkOf(int n)
{
    return {"10.0." + std::to_string(n) + ".0/24", "10.0." + std::to_string(n) + ".1"};
}

// The 250 devices of network n at scan s: the same devices, names that change now and then.
std::vector<known::Sighting> ScanOf(int n, int s)
{
    std::vector<known::Sighting> rows;
    for (int i = 0; i < 250; ++i)
        rows.push_back({Mac(n * 250 + i), "10.0." + std::to_string(n) + "." + std::to_string(i + 2),
                        "equipo-" + std::to_string(i) + "-v" + std::to_string(s / 3), 1});
    return rows;
}

std::string When(int s)
{
    char text[32];
    std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:00:00", 1 + s / 28 % 12, 1 + s % 28, s % 24);
    return text;
}

known::ScanFacts FactsOf(int s)
{
    return {known::ScanMode::Sweep, When(s), When(s), false};
}

}  // namespace

int main(int argc, char** argv)
{
    const bool own = argc < 2;
    const std::filesystem::path folder =
        own ? std::filesystem::temp_directory_path() / ("vindra-known-bench-" + std::to_string(::getpid()))
            : std::filesystem::path(argv[1]);
    const int networks = 40;  // 40 × 250 = 10,000 devices
    const int scansEach = 6;

    const auto filling = std::chrono::steady_clock::now();
    for (int s = 0; s < scansEach; ++s)
        for (int n = 0; n < networks; ++n)
            if (!known::RememberScan(folder, NetworkOf(n), FactsOf(s), ScanOf(n, s)).Memories) {
                std::fprintf(stderr, "the store could not be filled\n");
                return 1;
            }
    const double fillMs = Ms(filling);
    const auto bytes = std::filesystem::file_size(folder / known::StoreFileName);

    // One scan's visit, as the window makes it after every scan.
    std::vector<double> visits, visitsCpu;
    for (int s = scansEach; s < scansEach + 15; ++s) {
        const int n = s % networks;
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuMs();
        const auto remembered = known::RememberScan(folder, NetworkOf(n), FactsOf(s), ScanOf(n, s));
        visitsCpu.push_back(CpuMs() - cpu);
        visits.push_back(Ms(start));
        if (!remembered.Memories)
            return 1;
    }

    // One row's past, as the hover of a row would look it up.
    known::StoreError error{};
    auto store = known::KnownDevices::Open((folder / known::StoreFileName).string(), error);
    if (!store)
        return 1;
    std::mt19937 random(7);
    std::vector<double> lookups;
    for (int i = 0; i < 2000; ++i) {
        const int device = static_cast<int>(random() % (networks * 250));
        const int n = device / 250;
        const known::Sighting row{Mac(device), "10.0." + std::to_string(n) + ".99", "otro", 1};
        const auto start = std::chrono::steady_clock::now();
        const auto memory = store->Recall(NetworkOf(n), row, "2027-01-01T00:00:00");
        lookups.push_back(Ms(start));
        if (!memory || memory->Before.empty())
            return 1;
    }
    store.reset();

    std::printf("| Memory of known devices | Figure | Goal |\n|---|---|---|\n");
    std::printf("| devices known | %d (%d networks, %d scans each) | 10,000 |\n", networks * 250, networks, scansEach);
    std::printf("| file size | %.1f MiB | |\n", static_cast<double>(bytes) / (1024.0 * 1024.0));
    std::printf("| filling it | %.0f ms (%d scans) | |\n", fillMs, networks * scansEach);
    std::printf("| one row's past (hover lookup), median | %.3f ms | < 1 ms |\n", Median(lookups));
    std::printf("| one row's past, slowest of 2000 | %.3f ms | |\n", *std::max_element(lookups.begin(), lookups.end()));
    std::printf("| a scan of 250 rows: open, check, read, write, close; median | %.1f ms | < 50 ms |\n", Median(visits));
    std::printf("| the same, slowest of 15 | %.1f ms | |\n", *std::max_element(visits.begin(), visits.end()));
    std::printf("| the same, CPU time, median | %.1f ms | |\n", Median(visitsCpu));
    if (own)
        std::filesystem::remove_all(folder);
    return 0;
}
