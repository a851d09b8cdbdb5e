/*
 * Decides what one scan changed compared with the earlier scans of the same network and mode. Rows
 * are grouped per device by KeyOf into Seen records, and Devices keeps the order in which devices
 * first appeared, so changes come out in scan order. ChangesOf first walks the earlier scans
 * newest first. It holds each device as it was last seen and counts the whole scans that missed
 * it. It then checks the current scan against that for New, Returned, AddressChanged and
 * NameChanged, and reports Absent devices last. NoteLikelySame runs on the result afterwards and
 * links private-MAC newcomers to a known device of the same name.
 */
#include "known/Changes.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace known {

namespace {

// Everything one scan said of one device, in its rows' order.
struct Seen {
    // Each address and each service name is kept once, in first-seen order, so front() is the
    // first one this scan gave.
    std::vector<std::string> Addresses;
    std::vector<std::string> Names;  // only names a service gave
    bool Echo = false;

    void Add(const Sighting& row)
    {
        if (std::find(Addresses.begin(), Addresses.end(), row.Address) == Addresses.end())
            Addresses.push_back(row.Address);
        if (!row.Name.empty() && std::find(Names.begin(), Names.end(), row.Name) == Names.end())
            Names.push_back(row.Name);
    }
    std::string FirstName() const { return Names.empty() ? std::string() : Names.front(); }
};

// Devices by key, remembering the order they first came in.
struct Devices {
    std::vector<std::string> Order;
    std::map<std::string, Seen> ByKey;
    std::map<std::string, std::string> Macs;

    // The first row of a new key creates its Seen and fixes its MAC; later rows of that key only
    // add addresses and names.
    Seen& At(const Sighting& row)
    {
        const std::string key = KeyOf(row);
        auto [it, added] = ByKey.try_emplace(key);
        if (added) {
            Order.push_back(key);
            Macs[key] = row.Mac;
        }
        return it->second;
    }
};

bool ShareAny(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&](const std::string& x) { return std::find(b.begin(), b.end(), x) != b.end(); });
}

}  // namespace

// The prefix keeps an address key from ever equalling a MAC key, so a MAC-less host and a MAC
// device never merge.
std::string KeyOf(const Sighting& sighting)
{
    return sighting.Mac.empty() ? "ip:" + sighting.Address : sighting.Mac;
}

Changes ChangesOf(const std::vector<PastScan>& earlier, const std::vector<Sighting>& now, bool stopped,
                  const std::set<std::string>& knownBefore, int absentAfter)
{
    Changes changes;
    if (earlier.empty())
        return changes;
    changes.Since = earlier.front().Started;
    // An absentAfter of zero or less counts as one, so a device is absent as soon as one whole
    // scan misses it.
    const int grace = std::max(1, absentAfter);

    // Each device as the latest scan that saw it saw it; how many whole scans since then missed it, and when that
    // scan ended.
    Devices held;
    std::map<std::string, int> missed;
    std::map<std::string, std::string> lastSeen;
    int whole = 0;
    for (const PastScan& scan : earlier) {
        // Example with grace 3 and scans whole, stopped, whole, whole: all four are read, and the
        // loop breaks at a fifth because three whole scans have passed.
        if (whole >= grace)
            break;
        Devices thisScan;
        for (const Sighting& row : scan.Seen)
            thisScan.At(row).Add(row);
        for (const std::string& key : thisScan.Order)
            if (!held.ByKey.count(key)) {
                held.Order.push_back(key);
                held.ByKey[key] = thisScan.ByKey[key];
                held.Macs[key] = thisScan.Macs[key];
                missed[key] = whole;
                lastSeen[key] = scan.Ended;
            }
        if (!scan.Stopped)
            ++whole;
    }

    Devices present;
    for (const Sighting& row : now)
        present.At(row).Add(row);

    for (const std::string& key : present.Order) {
        const Seen& seen = present.ByKey[key];
        Change change;
        change.Mac = present.Macs[key];
        change.Address = seen.Addresses.front();
        change.Name = seen.FirstName();
        // Seen by the scans read, it was missed by fewer than grace in a row: back before it was told absent.
        const auto before = held.ByKey.find(key);
        if (before == held.ByKey.end()) {
            change.Kind = knownBefore.count(key) ? ChangeKind::Returned : ChangeKind::New;
            changes.List.push_back(change);
            continue;
        }
        // A device without MAC is keyed by its address, so it is never here at another one.
        if (!ShareAny(seen.Addresses, before->second.Addresses)) {
            change.Kind = ChangeKind::AddressChanged;
            change.Before = before->second.Addresses.front();
            changes.List.push_back(change);
        }
        // The same Change is reused, so a device with both a new address and a new name gives two
        // entries that differ only in Kind and Before.
        if (!seen.Names.empty() && !before->second.Names.empty() && !ShareAny(seen.Names, before->second.Names)) {
            change.Kind = ChangeKind::NameChanged;
            change.Before = before->second.FirstName();
            changes.List.push_back(change);
        }
    }

    // A stopped scan missed nobody, so it reports no absences.
    if (stopped)
        return changes;
    for (const std::string& key : held.Order) {
        // Told once: when this scan is the grace-th whole one in a row to miss it.
        if (present.ByKey.count(key) || missed[key] + 1 != grace)
            continue;
        const Seen& seen = held.ByKey[key];
        Change change;
        change.Kind = ChangeKind::Absent;
        change.Mac = held.Macs[key];
        change.Address = seen.Addresses.front();
        change.Name = seen.FirstName();
        change.LastSeen = lastSeen[key];
        changes.List.push_back(change);
    }
    return changes;
}

// Reads the first two hex digits as the first octet, where bit 0x02 marks a locally administered
// address and bit 0x01 a group one. Example: DA gives 0xDA, whose low two bits are 10, so the
// result is true; 02 is true and 03 is false.
bool IsPrivateMacKey(const std::string& mac)
{
    if (mac.size() < 2)
        return false;
    unsigned first = 0;
    for (const char c : mac.substr(0, 2)) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                      : -1;
        if (digit < 0)
            return false;
        first = first * 16 + static_cast<unsigned>(digit);
    }
    return (first & 0x03) == 0x02;
}

void NoteLikelySame(Changes& changes, const std::vector<Sighting>& now, const std::vector<NamedDevice>& known)
{
    const auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    // These are the MACs in the current rows; a known device found among them is present itself,
    // so it is no twin of the newcomer.
    std::set<std::string> present;
    for (const Sighting& row : now)
        present.insert(row.Mac);
    for (Change& change : changes.List) {
        if (change.Kind != ChangeKind::New || change.Name.empty() || !IsPrivateMacKey(change.Mac))
            continue;
        const NamedDevice* best = nullptr;
        for (const NamedDevice& device : known) {
            if (device.Mac == change.Mac || present.count(device.Mac) || !IsPrivateMacKey(device.Mac) ||
                device.Name.empty() || folded(device.Name) != folded(change.Name))
                continue;
            // On equal LastSeen strings the earlier entry in known stays the best.
            if (!best || device.LastSeen > best->LastSeen)
                best = &device;
        }
        if (best) {
            change.SameAsMac = best->Mac;
            change.SameAsName = best->Name;
            change.SameAsLastSeen = best->LastSeen;
        }
    }
}

}  // namespace known
