// One scan's visit to the memory: open the file, read what it knew of each row, record the scan, close. A damaged
// file is moved aside and a new one started, so one bad write never costs every later scan its memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "known/KnownDevices.h"

namespace known {

// The memory's file in the user's data folder.
inline constexpr const char* StoreFileName = "equipos.sqlite";
// Where a damaged file goes; an older one there is replaced.
inline constexpr const char* CorruptSuffix = ".corrupto";

struct Remembered {
    std::optional<std::vector<Memory>> Memories;  // one per row; nullopt when the scan could not be recorded
    StoreError Error = StoreError::None;
    bool MovedAside = false;  // a damaged file was moved aside and a new one started
};

// folder is created when missing.
Remembered RememberScan(const std::filesystem::path& folder, const Network& network,
                        const std::vector<Sighting>& rows, const std::string& when,
                        std::int64_t maxBytes = KnownDevices::DefaultMaxBytes);

// Renames file to the damaged file's name; false when it could not. (SQLite itself has dealt with a journal beside
// it when it opened the file: rolled back or, when that journal was unreadable, removed.)
bool MoveAside(const std::filesystem::path& file);

}  // namespace known
