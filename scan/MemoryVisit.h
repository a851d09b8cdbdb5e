// The memory of known devices after a scan: which LAN the scan walked, each host as the memory keys it, and one visit
// to the store that records the scan and tells what it knew of each host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "known/KnownDevices.h"
#include "known/Remember.h"
#include "platform/Platform.h"
#include "scan/ScanResult.h"

namespace scan {

// A MAC text as the memory keys it ("00-1A-2B-3C-4D-5E"), or empty for one that names no card ("MAC Error").
std::string MacKey(const QString& macText);

// The hosts as the memory records them: a name only where a service gave one ("Router/AP" stands for none).
std::vector<known::Sighting> SightingsOf(const std::vector<FoundHost>& hosts);

// The LAN of a scan's rows: the /24 most of them lie in (the first row's on a tie) and the default route's gateway,
// by its MAC where the neighbour table or the rows know it, else by its address. nullopt with no rows.
std::optional<known::Network> NetworkOf(const std::vector<known::Sighting>& rows,
                                        const std::optional<platform::LanGateway>& route);

// Records the scan in the memory in the user's data folder, with one Memory per host of the result, in its order,
// and what changed since the network's previous scan in the same mode. nullopt when nothing was visited: no data
// folder, or no network to key the scan by. Whatever kept the memory from its work (a damaged store moved aside, a
// file held too long) goes to the system log.
std::optional<known::Remembered> RememberScan(platform::Platform& os, const ScanResult& result,
                                              std::int64_t maxBytes = known::KnownDevices::DefaultMaxBytes,
                                              int busyWaitMs = known::KnownDevices::BusyWaitMs);

}  // namespace scan
