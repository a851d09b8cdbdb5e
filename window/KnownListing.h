// The memory's listing as the known-devices window reads it: the networks it knows and the devices of one of them.
// Stands in for the store's own listing until the store offers it; the same names and fields.
#pragma once

#include <cstdint>
#include <string>

namespace known {

struct KnownNetwork {
    std::int64_t Id = 0;
    std::string Subnet, Gateway, FirstScan, LastScan;
    int Scans = 0;
};

// In that network's last scan: answered the echo, present by the neighbour table alone, or not there.
enum class Presence { Echo, NoEcho, Absent };

struct KnownDevice {
    std::int64_t Id = 0;
    std::string Mac, OwnName, Name, Address, FirstSeen, LastSeen;
    Presence InLastScan = Presence::Absent;
    int Scans = 0;
};

}  // namespace known
