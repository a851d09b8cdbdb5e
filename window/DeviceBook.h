// What the known-devices window and the own-name dialog ask of the memory of known devices. Each question is one
// short visit to the file (open, read or write, close), as a scan's is: a window left open never holds the file
// the next scan writes, nor one that a damaged memory's new start renames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "known/KnownDevices.h"
#include "window/KnownListing.h"

class DeviceBook {
public:
    // folder: the program's data folder, where the memory's file lives; empty when the system gives none, and then
    // no memory is kept.
    explicit DeviceBook(QString folder);

    bool Kept() const { return !m_folder.isEmpty(); }
    QString Folder() const { return m_folder; }

    // Each answers nullopt, with error set, when the memory could not be read. A memory no scan has written yet
    // knows nothing: it is not made by a question.
    // The networks known, most recently scanned first.
    std::optional<std::vector<known::KnownNetwork>> Networks(known::StoreError& error) const;
    // The devices known on one network.
    std::optional<std::vector<known::KnownDevice>> Devices(std::int64_t network, known::StoreError& error) const;
    // The own name of a MAC ("00-1A-2B-3C-4D-5E"); empty for none.
    std::optional<std::string> OwnNameOf(const std::string& mac, known::StoreError& error) const;

    // Sets the own name of a MAC, or clears it with an empty text.
    known::StoreError SetOwnName(const std::string& mac, const std::string& name) const;
    // Removes the devices, and everything the memory knew of them.
    known::StoreError Forget(const std::vector<std::int64_t>& devices) const;

private:
    QString m_folder;
};

// Why the memory could not be read or written, said plainly to the user, in Spanish: one sentence that ends with
// what to do.
QString StoreTrouble(known::StoreError error);

// What the user is told when the program keeps no memory at all.
QString NoMemoryKept();
