// The memory of known devices after a scan: each host as the memory keys it, and one visit to the store that records
// the scan and tells what it knew of each host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "known/KnownDevices.h"
#include "known/Remember.h"
#include "platform/Platform.h"
#include "scan/ScanNetwork.h"
#include "scan/ScanResult.h"

namespace scan {

// A MAC text as the memory keys it ("00-1A-2B-3C-4D-5E"), or empty for one that names no card ("MAC Error").
std::string MacKey(const QString& macText);

// The hosts as the memory records them: a name only where a service gave one ("Router/AP" stands for none).
std::vector<known::Sighting> SightingsOf(const std::vector<FoundHost>& hosts);

// What the memory is told of one scan, and where.
struct MemoryEntry {
    std::filesystem::path Folder;  // the user's data folder
    known::Network Network;        // the network the scan walked
    known::ScanFacts Facts;
    std::vector<known::Sighting> Rows;  // one per host of the result, in its order
};

// The entry for result: the platform's answers (the data folder, the network walked) on the caller's thread. nullopt
// when there is nothing to record: no data folder, no host found, or no network walked.
std::optional<MemoryEntry> EntryOf(platform::Platform& os, const ScanResult& result);

// The visit to the store alone, on any thread: it may wait for another program's write (busyWaitMs) and check the
// whole file.
known::Remembered Remember(const MemoryEntry& entry, std::int64_t maxBytes = known::KnownDevices::DefaultMaxBytes,
                           int busyWaitMs = known::KnownDevices::BusyWaitMs);

// The visit on the caller's thread, for a driver with nothing else to do meanwhile that has already found the
// network result walked (WalkedNetwork, which it shows too: finding it again could send the gateway a second echo):
// records the scan in the memory in the user's data folder, keyed by that network, with one Memory per host of the
// result, in its order, and what changed since the network's previous scan in the same mode. nullopt when nothing
// was visited: no data folder, or no host found. Whatever kept the memory from its work (a damaged store moved
// aside, a file held too long) goes to the system log.
// absentAfter: the whole scans in a row that miss a device before it is absent.
std::optional<known::Remembered> RememberScan(platform::Platform& os, const ScanResult& result,
                                              const ScanNetwork& walked, std::int64_t maxBytes,
                                              int busyWaitMs = known::KnownDevices::BusyWaitMs,
                                              int absentAfter = known::DefaultAbsentAfter);

}  // namespace scan
