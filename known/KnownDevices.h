// The memory of known devices: every device a scan listed, by its MAC (a device that gave none by its network and
// address), with when it was first and last seen, where, and every name it went by. One file per user.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace known {

// A LAN: its /24 and its gateway. Two offices that both use 192.168.1.0/24 have different gateways.
struct Network {
    std::string Subnet;   // "192.168.1.0/24"
    std::string Gateway;  // the gateway's MAC text, else its address, else empty
};

// One row a scan listed.
struct Sighting {
    std::string Mac;      // "00-1A-2B-3C-4D-5E"; empty when the scan found none
    std::string Address;  // dotted
    std::string Name;     // empty when no service named the host
    int Source = 0;       // which service gave the name
};

// An address and name a device was listed with before.
struct Earlier {
    std::string Address;
    std::string Name;
};

// What the store knew of a row before the scan that listed it.
struct Memory {
    // First listed on this network by this scan, and the network had been scanned before: the first scan of a
    // network is its baseline and marks nothing.
    bool New = false;
    std::string FirstSeen;        // this scan's time for a device never seen before
    std::string LastSeen;         // the last scan that listed it before this one; empty for none
    std::vector<Earlier> Before;  // other addresses and names, the latest first
};

enum class StoreError {
    None,
    CannotOpen,  // no folder, no file, no permission, or a file a newer program wrote
    Busy,        // another program holds the file
    Full,        // the disk, or the store's own size cap
    Corrupt,     // not a database, a damaged one, or one that is not ours
    Failed,      // any other failure
};

class KnownDevices {
public:
    // Above this a scan is not recorded: the memory never fills a disk.
    static constexpr std::int64_t DefaultMaxBytes = 256LL * 1024 * 1024;
    // How long a write waits for another program that holds the file.
    static constexpr int BusyWaitMs = 250;
    // Earlier addresses and names kept in one row's memory.
    static constexpr int MaxEarlier = 3;

    // Opens file (UTF-8 path), creating it; the folder must exist. Null with error set when it can't.
    static std::unique_ptr<KnownDevices> Open(const std::string& file, StoreError& error,
                                              std::int64_t maxBytes = DefaultMaxBytes);
    ~KnownDevices();
    KnownDevices(const KnownDevices&) = delete;
    KnownDevices& operator=(const KnownDevices&) = delete;

    // In one transaction: what was known of each row, then the scan recorded. nullopt, with error set and
    // nothing written, when the transaction fails.
    std::optional<std::vector<Memory>> RecordScan(const Network& network, const std::vector<Sighting>& rows,
                                                  const std::string& when, StoreError& error);

    // What RecordScan would tell of one row, without writing.
    std::optional<Memory> Recall(const Network& network, const Sighting& row, const std::string& when);

private:
    explicit KnownDevices(sqlite3* db);
    struct Statements;

    sqlite3* m_db;
    std::unique_ptr<Statements> m_sql;
};

// The store's error for one of SQLite's result codes.
StoreError ErrorOf(int sqliteCode);

}  // namespace known
