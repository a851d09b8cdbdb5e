// The memory of known devices: every device a scan found, by its MAC (a device that gave none by its network and
// address), with when it was first and last seen, where, every name it went by, each scan with the devices it
// found, and the user's own names. One file per user, opened as a file someone else may have made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "known/Records.h"

namespace known {

class Connection;

class KnownDevices {
public:
    // Above this a scan is not recorded: the memory never fills a disk. A larger file is not opened at all.
    static constexpr std::int64_t DefaultMaxBytes = 256LL * 1024 * 1024;
    // How long a visit waits for another program that holds the file: longer than another window's whole visit to
    // a store at its cap takes on a loaded two-core machine (6.2 s at worst, 3.8 s median: bench/README.md), whose
    // check of every page alone keeps a write from committing. A caller on a window's event loop would freeze that
    // long when two Vindras meet on a full store: call it from a worker thread.
    static constexpr int BusyWaitMs = 10000;
    // Earlier addresses and names kept in one row's memory.
    static constexpr int MaxEarlier = 3;
    // Scans kept with the devices they found, per network and mode; older ones go (the devices, their names and
    // counts stay). The change rules read the last ones, the known-devices window the last one.
    static constexpr int ScansKept = 100;
    // Changes kept, over every network; the oldest go first. About 90 bytes each in the file.
    static constexpr int ChangesKept = 20000;

    // Opens file (UTF-8 path), creating it (the folder must exist), and makes it ours: a file of an older version
    // is upgraded; a newer version's is left alone (Newer); one over maxBytes is not opened (Full); a damaged one,
    // or one whose schema is not exactly ours, is refused (Corrupt). Null with error set when it can't.
    static std::unique_ptr<KnownDevices> Open(const std::string& file, StoreError& error,
                                              std::int64_t maxBytes = DefaultMaxBytes, int busyWaitMs = BusyWaitMs);
    ~KnownDevices();
    KnownDevices(const KnownDevices&) = delete;
    KnownDevices& operator=(const KnownDevices&) = delete;

    struct Recorded {
        std::vector<Memory> Memories;  // one per row, in their order
        known::Changes Changes;
    };
    // In one transaction: what was known of each row and what changed since the network's previous scan in this
    // mode, then the scan recorded. nullopt, with error set and nothing written, when the transaction fails.
    std::optional<Recorded> RecordScan(const Network& network, const ScanFacts& facts,
                                       const std::vector<Sighting>& rows, StoreError& error);

    // What RecordScan would tell of one row, without writing.
    std::optional<Memory> Recall(const Network& network, const Sighting& row, const std::string& when);

    // The networks known, the most recently scanned first.
    std::optional<std::vector<KnownNetwork>> Networks(StoreError& error);
    // The devices known on one network (KnownNetwork::Id), in the order they were first recorded. One query.
    std::optional<std::vector<KnownDevice>> Devices(std::int64_t network, StoreError& error);
    // The changes kept whose scan ended at since or later (every one for an empty since), the latest scan's first,
    // each scan's in the order it told them.
    std::optional<std::vector<LoggedChange>> LoggedChanges(const std::string& since, StoreError& error);
    // The user's own name of a MAC; empty for none.
    std::optional<std::string> OwnName(const std::string& mac, StoreError& error);
    // Gives a MAC the user's own name, or takes it away with an empty name. A name over MaxTextBytes, or an empty
    // MAC, is refused (Failed) and changes nothing.
    bool SetOwnName(const std::string& mac, const std::string& name, StoreError& error);
    // Forgets devices (KnownDevice::Id) on every network: their sightings, places, scan rows, changes and own names.
    bool Forget(const std::vector<std::int64_t>& devices, StoreError& error);

    // The user said device (KnownDevice::Id) is into: from now on a sighting of either is into, which keeps its own
    // name, first sighting, history and count. Refused (Failed) for a device joined already, one another device
    // is joined into, or an unknown one.
    bool Join(std::int64_t device, std::int64_t into, StoreError& error);
    // Undoes the joins device is in, either side: each device is its own again, with what it had before.
    bool Separate(std::int64_t device, StoreError& error);

private:
    explicit KnownDevices(std::unique_ptr<Connection> connection);
    struct Statements;
    struct Found;
    std::optional<Found> FindNetwork(const Network& network, int& result);
    std::optional<Memory> RecallRow(std::int64_t network, bool scannedBefore, const Sighting& row,
                                    bool& knownOnNetwork, int& result);

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Statements> m_sql;
};

}  // namespace known
