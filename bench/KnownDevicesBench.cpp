// Times the memory of known devices: holding 10,000 devices, what the hover of one row costs to look up and one
// scan's visit (open and check the file, read every row's past and the network's previous scan, write the scan in
// one transaction, close); a network of 10,000 devices listed for the known-devices window; what each scan adds to
// the file; and with --full, one scan's visit to a store filled to its 256 MiB cap, which is how long another window
// may have to wait for it (the busy wait must be longer).
//     known_devices_bench [--full] [folder]     (default: a new folder in the temporary folder, removed at the end)
// Goals: lookup under 1 ms, a scan's visit under 50 ms, the listing well under 300 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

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
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double Ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

std::string Mac(int i)
{
    char text[18];
    std::snprintf(text, sizeof text, "02-00-00-%02X-%02X-%02X", (i >> 16) & 0xff, (i >> 8) & 0xff, i & 0xff);
    return text;
}

known::Network NetworkOf(int n)
{
    const std::string prefix = "10." + std::to_string(n / 256) + "." + std::to_string(n % 256) + ".";
    return {prefix + "0/24", prefix + "1", prefix + "1"};
}

// The 250 devices of network n at scan s, from device `first` on: names that change now and then.
std::vector<known::Sighting> ScanOf(int n, int s, int first)
{
    std::vector<known::Sighting> rows;
    const std::string prefix = "10." + std::to_string(n / 256) + "." + std::to_string(n % 256) + ".";
    for (int i = 0; i < 250; ++i)
        rows.push_back({Mac(first + i), prefix + std::to_string(i + 2),
                        "equipo-" + std::to_string(i) + "-v" + std::to_string(s / 3) + ".oficina.local", 1});
    return rows;
}

std::string When(int s)
{
    char text[32];
    std::snprintf(text, sizeof text, "2026-%02d-%02dT%02d:%02d:00", 1 + s / 2688 % 12, 1 + s / 96 % 28, s / 4 % 24,
                  s % 4 * 15);
    return text;
}

known::ScanFacts FactsOf(int s)
{
    return {known::ScanMode::Sweep, When(s), When(s), false};
}

bool Record(const std::filesystem::path& folder, int n, int s, int first)
{
    if (known::RememberScan(folder, NetworkOf(n), FactsOf(s), ScanOf(n, s, first)).Memories)
        return true;
    std::fprintf(stderr, "the store could not be written\n");
    return false;
}

std::uintmax_t Size(const std::filesystem::path& folder)
{
    return std::filesystem::file_size(folder / known::StoreFileName);
}

double MiB(std::uintmax_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Fills the store up to near its cap with the past of 40 networks' devices: many names each, as years of
// scans leave them, written straight into its tables.
bool Fill(const std::filesystem::path& folder)
{
    sqlite3* db = nullptr;
    const std::string file = (folder / known::StoreFileName).string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return false;
    const char* sql =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1400000) "
        "INSERT OR IGNORE INTO sightings(device, network, address, name, source, first_seen, last_seen) "
        "SELECT 1 + i % 10000, 1 + i % 10000 / 250, '10.0.0.' || (i % 250 + 2), "
        "'equipo-' || (i % 250) || '-v' || (i / 10000) || '.oficina.local', 1, "
        "'2025-01-01T00:00:00', '2025-06-01T00:00:00' FROM n;"
        "COMMIT;";
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return result == SQLITE_OK;
}

}  // namespace

int main(int argc, char** argv)
{
    bool full = false;
    std::filesystem::path given;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--full")
            full = true;
        else
            given = argv[i];
    }
    const bool own = given.empty();
    const std::filesystem::path base =
        own ? std::filesystem::temp_directory_path() /
                  ("vindra-known-bench-" + std::to_string(std::random_device{}()))
            : given;
    const std::filesystem::path folder = base / "networks";
    const int networks = 40;  // 40 × 250 = 10,000 devices
    const int scansEach = 6;

    const auto filling = std::chrono::steady_clock::now();
    for (int s = 0; s < scansEach; ++s)
        for (int n = 0; n < networks; ++n)
            if (!Record(folder, n, s, n * 250))
                return 1;
    const double fillMs = Ms(filling);
    const auto bytes = Size(folder);

    // One scan's visit, as the window makes it after every scan.
    std::vector<double> visits, visitsCpu;
    for (int s = scansEach; s < scansEach + 15; ++s) {
        const int n = s % networks;
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuMs();
        if (!Record(folder, n, s, n * 250))
            return 1;
        visitsCpu.push_back(CpuMs() - cpu);
        visits.push_back(Ms(start));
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
        known::Sighting row = ScanOf(n, 0, n * 250)[static_cast<std::size_t>(device % 250)];
        row.Name = "otro";
        const auto start = std::chrono::steady_clock::now();
        const auto memory = store->Recall(NetworkOf(n), row, "2027-01-01T00:00:00");
        lookups.push_back(Ms(start));
        if (!memory || memory->Before.empty())
            return 1;
    }
    store.reset();

    // One network that 10,000 devices have passed through, listed as the known-devices window lists it.
    const std::filesystem::path crowded = base / "crowded";
    for (int s = 0; s < 40; ++s)
        if (!Record(crowded, 0, s, s * 250))
            return 1;
    const auto listedNetworks = known::ListNetworks(crowded);
    if (!listedNetworks.Value || listedNetworks.Value->empty())
        return 1;
    std::vector<double> listings, listingsCpu;
    std::size_t listed = 0;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuMs();
        const auto devices = known::ListDevices(crowded, listedNetworks.Value->front().Id);
        listingsCpu.push_back(CpuMs() - cpu);
        listings.push_back(Ms(start));
        if (!devices.Value)
            return 1;
        listed = devices.Value->size();
    }

    // What each scan adds: one network of 250 devices scanned again and again, past the scans kept.
    const std::filesystem::path growing = base / "growing";
    std::uintmax_t afterFirst = 0, afterKept = 0;
    const int kept = known::KnownDevices::ScansKept;
    for (int s = 0; s < kept + 30; ++s) {
        // The same devices and names throughout: only the scans' own rows grow.
        if (!known::RememberScan(growing, NetworkOf(0), FactsOf(s), ScanOf(0, 0, 0)).Memories)
            return 1;
        if (s == 0)
            afterFirst = Size(growing);
        if (s == kept - 1)
            afterKept = Size(growing);
    }
    const auto afterMore = Size(growing);
    const double perScan = static_cast<double>(afterKept - afterFirst) / (kept - 1);

    std::printf("| Memory of known devices | Figure | Goal |\n|---|---|---|\n");
    std::printf("| devices known | %d (%d networks, %d scans each) | 10,000 |\n", networks * 250, networks, scansEach);
    std::printf("| file size | %.1f MiB | |\n", MiB(bytes));
    std::printf("| filling it | %.0f ms (%d scans) | |\n", fillMs, networks * scansEach);
    std::printf("| one row's past (hover lookup), median | %.3f ms | < 1 ms |\n", Median(lookups));
    std::printf("| one row's past, slowest of 2000 | %.3f ms | |\n", *std::max_element(lookups.begin(), lookups.end()));
    std::printf("| recording a scan of 250 rows: open, check, read, changes, write, close; median | %.1f ms | < 50 ms |\n",
                Median(visits));
    std::printf("| the same, slowest of 15 | %.1f ms | |\n", *std::max_element(visits.begin(), visits.end()));
    std::printf("| the same, CPU time, median | %.1f ms | |\n", Median(visitsCpu));
    std::printf("| listing a network's %zu devices (open, one query, close), median | %.1f ms | < 300 ms |\n", listed,
                Median(listings));
    std::printf("| the same, slowest of 15; CPU time, median | %.1f ms; %.1f ms | |\n",
                *std::max_element(listings.begin(), listings.end()), Median(listingsCpu));
    std::printf("| growth per scan of 250 devices, up to %d scans kept | %.1f KiB (%.0f bytes per device) | |\n", kept,
                perScan / 1024.0, perScan / 250.0);
    std::printf("| growth over the next 30 scans (older scans go) | %.1f KiB | about 0 |\n",
                static_cast<double>(afterMore - afterKept) / 1024.0);

    if (full) {
        // A store at its cap: the devices above, with over a million names in their past.
        const std::filesystem::path big = base / "full";
        for (int n = 0; n < networks; ++n)
            if (!Record(big, n, 0, n * 250))
                return 1;
        if (!Fill(big)) {
            std::fprintf(stderr, "the full store could not be filled\n");
            return 1;
        }
        std::vector<double> bigVisits;
        for (int s = 1; s <= 5; ++s) {
            const auto start = std::chrono::steady_clock::now();
            if (!Record(big, s, s, s * 250))
                return 1;
            bigVisits.push_back(Ms(start));
        }
        std::printf("| a scan's visit to a store of %.0f MiB (the cap: 256), median of 5; slowest | %.0f ms; %.0f ms "
                    "| < busy wait (%d ms) |\n",
                    MiB(Size(big)), Median(bigVisits), *std::max_element(bigVisits.begin(), bigVisits.end()),
                    known::KnownDevices::BusyWaitMs);
    }
    if (own)
        std::filesystem::remove_all(base);
    return 0;
}
