// known_writer FOLDER ROWS: records scans of ROWS devices into the memory in FOLDER, one after another, each at a
// later time, until it is killed. Prints "scan N" after each commit.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "known/Remember.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int count = std::atoi(argv[2]);
    for (int scan = 1;; ++scan) {
        std::vector<known::Sighting> rows;
        for (int i = 0; i < count; ++i) {
            char mac[18];
            std::snprintf(mac, sizeof mac, "02-00-00-00-%02X-%02X", (i >> 8) & 0xff, i & 0xff);
            rows.push_back({mac, "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1),
                            "equipo-" + std::to_string(scan), 1});
        }
        char when[32];
        std::snprintf(when, sizeof when, "2026-01-01T%02d:%02d:%02d", scan / 3600 % 24, scan / 60 % 60, scan % 60);
        const auto remembered = known::RememberScan(argv[1], {"10.0.0.0/24", "10.0.0.1"},
                                                     {known::ScanMode::Sweep, when, when, false}, rows);
        if (!remembered.Memories)
            return 1;
        std::printf("scan %d\n", scan);
        std::fflush(stdout);
    }
}
