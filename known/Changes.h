// What changed on a network between two scans in the same mode, as a plain function over plain records: the store
// reads the records, this decides.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "known/Records.h"

namespace known {

// An earlier scan as the change rules read it.
struct PastScan {
    std::string Started;
    bool Stopped = false;
    std::vector<Sighting> Seen;
    std::string Ended{};  // when it ended: when the devices it found were last seen
};

// How the rules tell devices apart: the MAC, or for a device without one its address ("ip:192.168.1.40").
std::string KeyOf(const Sighting& sighting);

// The changes `now` brings, against `earlier`: the scans of the same network in the same mode before it, the latest
// first, back to the absentAfter-th one that was not stopped (more are ignored). knownBefore holds the keys of the
// devices known on the network before this scan, in any mode.
//
// The rules:
// - No earlier scan: no changes, and Since is empty (the first scan of a network in a mode is its baseline).
// - A device is missed by a whole scan that did not find it; a stopped scan reached only part of the LAN, so one
//   that did not find it did not miss it, while one that found it saw it there.
// - Absent: missed by absentAfter whole scans in a row, `now` the last of them; told once, with when it was last
//   seen. A device present without echo is present. A phone asleep through fewer scans is not gone.
// - New: never known on this network. Returned: known, and missed by at least absentAfter whole scans in a row
//   before `now` (it was told absent, or last seen before the scans read); one back sooner did not leave.
// - AddressChanged: a MAC none of whose addresses now is one it had the last time it was seen; a device without MAC
//   is its address, so it never changes address (the old address is Absent, the new one New or Returned).
// - NameChanged: a device whose names now and the last time it was seen were both given by a service and share
//   none. A name that came or went is no change.
// Each device gives at most one change of each kind, however many rows it has. OwnName is left empty, and so is a
// Returned device's LastSeen (the store knows it).
Changes ChangesOf(const std::vector<PastScan>& earlier, const std::vector<Sighting>& now, bool stopped,
                  const std::set<std::string>& knownBefore, int absentAfter = DefaultAbsentAfter);

// A device known on the network, by the name a service last gave it there.
struct NamedDevice {
    std::string Mac;
    std::string Name;
    std::string LastSeen;
};

// Whether a MAC key ("DA-A1-19-00-11-22") is a locally administered, not a group, address: the private address a
// phone or laptop picks at random for each network.
bool IsPrivateMacKey(const std::string& mac);

// Notes on each New change at a private MAC the known private-MAC device, not in `now`, that a service named alike
// (without regard to ASCII case; the one seen last when several are): a visitor stays "nuevo", but its change says so.
void NoteLikelySame(Changes& changes, const std::vector<Sighting>& now, const std::vector<NamedDevice>& known);

}  // namespace known
