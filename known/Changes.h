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
};

// How the rules tell devices apart: the MAC, or for a device without one its address ("ip:192.168.1.40").
std::string KeyOf(const Sighting& sighting);

// The changes `now` brings, against `earlier`: the scans of the same network in the same mode before it, the latest
// first, back to the latest one that was not stopped (more are ignored). knownBefore holds the keys of the devices
// known on the network before this scan, in any mode.
//
// The rules:
// - No earlier scan: no changes, and Since is empty (the first scan of a network in a mode is its baseline).
// - What the network held is what the previous scan saw; when that scan was stopped it saw only part of the LAN, so
//   the scans before it are added back to the latest whole one (a device they saw counts as it was last seen).
// - New: never known on this network. Returned: known, not in what the network held.
// - Absent: in what the network held, not in `now`; a stopped `now` tells none, as it did not reach every host. A
//   device present without echo is present.
// - AddressChanged: a MAC none of whose addresses now is one it had; a device without MAC is its address, so it
//   never changes address (the old address is Absent, the new one New or Returned).
// - NameChanged: a device whose names now and before were both given by a service and share none. A name that came
//   or went is no change.
// Each device gives at most one change of each kind, however many rows it has. OwnName is left empty.
Changes ChangesOf(const std::vector<PastScan>& earlier, const std::vector<Sighting>& now, bool stopped,
                  const std::set<std::string>& knownBefore);

}  // namespace known
