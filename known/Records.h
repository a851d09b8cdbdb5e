// What the memory of known devices takes in and gives back: plain records, so that the window, the command line and
// the known-devices window share them without knowing SQLite. Times are the callers' own texts (ISO 8601 local time,
// "2026-03-14T10:00:00"), stored and given back as they came.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace known {

// A LAN: its /24 and its gateway. Two offices that both use 192.168.1.0/24 have different gateways.
struct Network {
    std::string Subnet;          // "192.168.1.0/24"
    std::string Gateway;         // the gateway's MAC text, else its address, else empty
    std::string GatewayAddress{};  // the gateway's dotted address when the caller knows it, else empty
};

// One device a scan found.
struct Sighting {
    std::string Mac;      // "00-1A-2B-3C-4D-5E"; empty when the scan found none
    std::string Address;  // dotted
    std::string Name;     // empty when no service named the host
    int Source = 0;       // which service gave the name (platform::NameSource); 0 for none, whose name is not kept
    bool Echo = true;     // false: present by the neighbour table alone, the echo went unanswered
};

enum class ScanMode { Sweep, Neighbourhood };

// How many whole scans in a row must miss a device before it is told absent, unless the user says otherwise: a
// phone asleep through one scan has not left.
inline constexpr int DefaultAbsentAfter = 2;

// The scan a list of sightings came from.
struct ScanFacts {
    ScanMode Mode = ScanMode::Sweep;
    std::string Started;  // when the scan began
    std::string Ended;    // when it ended; also the time every device it found was last seen
    bool Stopped = false;  // stopped by the user before it reached every host
    int AbsentAfter = DefaultAbsentAfter;  // whole scans in a row that miss a device before it is told absent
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
    std::string OwnName;          // the user's own name of the device's MAC; empty for none
};

// What changed on a network since its previous scan in the same mode. The memory keeps each kind as its number here:
// new kinds go at the end.
enum class ChangeKind {
    New,             // "nuevo": never seen on this network before
    Returned,        // "vuelve": known on this network, not seen by the previous scan
    Absent,          // "ausente": seen by the previous scan, not by this one
    AddressChanged,  // "cambia de dirección": the same MAC at another address
    NameChanged,     // "cambia de nombre": another name from a service, where both scans had one
};

struct Change {
    ChangeKind Kind = ChangeKind::New;
    std::string Mac;      // empty for a device known by its address alone
    std::string Address;  // this scan's address; for Absent, the one it was last seen at
    std::string Name;     // this scan's name; for Absent, the one it was last seen with
    std::string OwnName;  // the user's own name of the MAC, empty for none
    std::string Before;   // AddressChanged: the earlier address; NameChanged: the earlier name
    std::string LastSeen{};  // Absent, Returned: when it was last seen before this scan; empty when not known
    // New, at a private MAC: a known device at a private MAC, not in this scan, that went by the same name (it may be
    // the same phone under a new random address). Empty for none.
    std::string SameAsMac{};
    std::string SameAsName{};
    std::string SameAsLastSeen{};
};

struct Changes {
    std::string Since;        // when the previous scan of the network in this mode began; empty: none, no changes
    std::vector<Change> List;  // this scan's rows in their order, then the absent ones
};

// A change as the memory keeps it: what a scan told, when and where.
struct LoggedChange {
    std::int64_t Id = 0;   // later changes have greater ids
    std::string When;      // the end of the scan that told it
    std::string Started;   // that scan's start
    std::string Subnet;    // the network's, as KnownNetwork's
    std::string Gateway;
    ScanMode Mode = ScanMode::Sweep;
    Change What;
};

// A network the memory knows, for the known-devices window's selector.
struct KnownNetwork {
    std::int64_t Id = 0;
    std::string Subnet;
    std::string Gateway;         // as Network::Gateway
    std::string GatewayAddress;  // empty when no scan told it
    std::string FirstScan;
    std::string LastScan;
    int Scans = 0;
};

// Whether a device was in its network's last scan (either mode): "con eco", "sin eco", "no".
enum class Presence { Echo, NoEcho, Absent };

// A device the memory knows on one network.
struct KnownDevice {
    std::int64_t Id = 0;    // the device's key for ForgetDevices; the same on every network
    std::string Mac;        // empty for a device known by its address alone
    std::string OwnName;    // the user's own name of the MAC, empty for none
    std::string Name;       // the last name a service gave it on this network, empty for none
    std::string Address;    // its last address on this network
    std::string FirstSeen;  // on this network
    std::string LastSeen;   // on this network
    Presence InLastScan = Presence::Absent;
    int Scans = 0;          // scans of this network that found it (for a memory older than this count: at least)
    std::string Joined;     // the MACs (or addresses) the user joined into it, ", " between; empty for none
};

enum class StoreError {
    None,
    CannotOpen,  // no folder, no file, no permission
    Newer,       // a file a newer Vindra wrote: left as it is
    Busy,        // another program held the file for longer than the busy wait
    Full,        // the disk, or the store's own size cap
    Corrupt,     // not a database, a damaged one, or one that is not exactly ours
    Failed,      // any other failure
};

// The longest text the memory stores or reads back; a stored text longer than this is damage. Longer texts given to
// it (a hostile name) are cut at a character's end. An own name longer than this is refused.
inline constexpr std::size_t MaxTextBytes = 255;

}  // namespace known
