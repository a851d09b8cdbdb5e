// Visits to the memory of known devices: each opens the file, does one thing, and closes it, so that any thread may
// make one and a file renamed or deleted between two visits is simply found anew. A damaged file, or one that is not
// exactly ours, is moved aside under a name of its own and a new one started, so one bad write (or someone else's
// file) never costs every later scan its memory; whatever goes wrong comes back as one line for the system log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "known/KnownDevices.h"

namespace known {

// The memory's file in the user's data folder.
inline constexpr const char* StoreFileName = "equipos.sqlite";
// Where a damaged file goes: this suffix, or with "-2" to "-10" after it when that name is taken. The files are the
// user's, never removed; with all ten names taken the memory stays off (and says so).
inline constexpr const char* CorruptSuffix = ".corrupto";
inline constexpr int MaxMovedAside = 10;

// How one visit went.
struct Visit {
    StoreError Error = StoreError::None;
    bool MovedAside = false;     // a damaged file was moved aside and a new one started
    std::string MovedAsideName;  // the name it got in the folder ("equipos.sqlite.corrupto")
    // One line (UTF-8, Spanish) for the system log when a file was moved aside or the memory could not be used;
    // empty when all went well. The caller logs it: the memory never stays off silently.
    std::string Problem;
};

struct Remembered : Visit {
    std::optional<std::vector<Memory>> Memories;  // one per row; nullopt when the scan could not be recorded
    std::optional<known::Changes> Changes;        // nullopt when the scan could not be recorded
};

// Records a scan: what the memory knew of each row and what changed, then the scan. The folder is created when
// missing.
Remembered RememberScan(const std::filesystem::path& folder, const Network& network, const ScanFacts& facts,
                        const std::vector<Sighting>& rows, std::int64_t maxBytes = KnownDevices::DefaultMaxBytes,
                        int busyWaitMs = KnownDevices::BusyWaitMs);

// A visit that reads. Without a memory file the answer is empty and nothing is created.
template <typename T>
struct Read : Visit {
    std::optional<T> Value;  // nullopt when the memory could not be read
};

// Each waits up to busyWaitMs for another program writing the memory, as a scan's visit does.
// The networks known, the most recently scanned first.
Read<std::vector<KnownNetwork>> ListNetworks(const std::filesystem::path& folder,
                                             int busyWaitMs = KnownDevices::BusyWaitMs);
// The devices known on one network (KnownNetwork::Id).
Read<std::vector<KnownDevice>> ListDevices(const std::filesystem::path& folder, std::int64_t network,
                                           int busyWaitMs = KnownDevices::BusyWaitMs);
// The changes kept whose scan ended at since or later (ISO 8601 local time, or a date; empty for all), the latest
// first.
Read<std::vector<LoggedChange>> ListChanges(const std::filesystem::path& folder, const std::string& since,
                                            int busyWaitMs = KnownDevices::BusyWaitMs);
// The user's own name of a MAC; empty for none.
Read<std::string> ReadOwnName(const std::filesystem::path& folder, const std::string& mac,
                              int busyWaitMs = KnownDevices::BusyWaitMs);
// Gives a MAC the user's own name (at most MaxTextBytes), or takes it away with an empty name.
Visit SetOwnName(const std::filesystem::path& folder, const std::string& mac, const std::string& name,
                 int busyWaitMs = KnownDevices::BusyWaitMs);
// Forgets devices (KnownDevice::Id) on every network, with all they left behind.
Visit ForgetDevices(const std::filesystem::path& folder, const std::vector<std::int64_t>& devices,
                    int busyWaitMs = KnownDevices::BusyWaitMs);

// Joins device into another (KnownDevice::Id), as the user confirmed; Separate undoes the joins a device is in.
Visit JoinDevices(const std::filesystem::path& folder, std::int64_t device, std::int64_t into,
                  int busyWaitMs = KnownDevices::BusyWaitMs);
Visit SeparateDevices(const std::filesystem::path& folder, std::int64_t device,
                      int busyWaitMs = KnownDevices::BusyWaitMs);

// Renames file to the first free damaged file's name; that name, or nullopt when it could not. (SQLite itself has
// dealt with a journal beside it when it opened the file: rolled back or, when that journal was unreadable,
// removed.)
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

}  // namespace known
