// What the known-devices window and the own-name dialog ask of the memory of known devices. Each question is one
// visit to the file (open, read or write, close), as a scan's is: a window left open never holds the file the next
// scan writes, nor one that a damaged memory's new start renames. What a visit could not do is logged, as a scan's
// trouble is, and said to the user in the words of Trouble().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>

#include "known/Remember.h"
#include "platform/Platform.h"

class DeviceBook {
public:
    // The memory in the program's data folder; none is kept when the system gives no such folder. Each visit waits
    // up to busyWaitMs for another program writing it.
    explicit DeviceBook(platform::Platform& os, int busyWaitMs = known::KnownDevices::BusyWaitMs);

    bool Kept() const { return !m_folder.isEmpty(); }
    QString Folder() const { return m_folder; }

    // A memory no scan has written yet knows nothing: it is not made by a question that only reads.
    known::Read<std::vector<known::KnownNetwork>> Networks() const;
    known::Read<std::vector<known::KnownDevice>> Devices(std::int64_t network) const;
    // Every change kept, the latest first.
    known::Read<std::vector<known::LoggedChange>> Changes() const;
    // The own name of a MAC ("00-1A-2B-3C-4D-5E"); empty for none.
    known::Read<std::string> OwnNameOf(const std::string& mac) const;
    // Sets the own name of a MAC, or clears it with an empty text.
    known::Visit SetOwnName(const std::string& mac, const std::string& name) const;
    // Removes the devices, and everything the memory knew of them on every network.
    known::Visit Forget(const std::vector<std::int64_t>& devices) const;
    // Joins device into another, as the user confirmed; Separate undoes the joins a device is in.
    known::Visit Join(std::int64_t device, std::int64_t into) const;
    known::Visit Separate(std::int64_t device) const;

    // What the user is told of a visit that did not go as asked: why the memory could not be read or written, or
    // that a damaged one was put aside and a new one started; one or two sentences, each ending with what to do.
    // Empty for a visit that went well.
    static QString Trouble(const known::Visit& visit);
    // What the user is told when the program keeps no memory at all.
    static QString NoMemoryKept();

private:
    void Log(const known::Visit& visit) const;

    platform::Platform& m_os;
    QString m_folder;
    int m_busyWaitMs;
};
