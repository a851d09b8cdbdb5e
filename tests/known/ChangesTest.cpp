// The change rules on their own: one table, each case a network's earlier scans and this one, and the changes a user
// would expect to be told.
#include <gtest/gtest.h>

#include <algorithm>

#include "known/Changes.h"

namespace {

using known::ChangeKind;
using known::PastScan;
using known::Sighting;

// A few devices: MAC devices by letter, one without MAC; the same device at other addresses or names where a case
// needs it.
Sighting Row(const char* letter, int last, const char* name = "", bool echo = true)
{
    // Appending the letter to a fixed prefix makes "A" the MAC ending in "0A". The fourth field is
    // 1 for a named row and 0 otherwise, and echo defaults to true.
    const std::string mac = std::string("00-00-00-00-00-0") + letter;
    return {mac, "192.168.1." + std::to_string(last), name, name[0] ? 1 : 0, echo};
}
Sighting NoMac(int last, const char* name = "")
{
    // Rows without a MAC are keyed by address alone. The fourth field is 5 when named and 0 when
    // not.
    return {"", "192.168.1." + std::to_string(last), name, name[0] ? 5 : 0, true};
}

// Turns a change into text: the kind word, indexed by the ChangeKind value, so the array must
// follow the enum's order. Next come the MAC's last two characters (substr(15) of 17) or "sin
// MAC", and the address. The name, the "antes" value and the last-seen time are appended only when
// non-empty.
std::string Told(const known::Change& change)
{
    static const char* kinds[] = {"nuevo", "vuelve", "ausente", "cambia de dirección", "cambia de nombre"};
    std::string text = std::string(kinds[static_cast<int>(change.Kind)]) + " " +
                       (change.Mac.empty() ? "sin MAC" : change.Mac.substr(15)) + " " + change.Address;
    if (!change.Name.empty())
        text += " «" + change.Name + "»";
    if (!change.Before.empty())
        text += " antes " + change.Before;
    if (!change.LastSeen.empty())
        text += " visto " + change.LastSeen;
    return text;
}

// Earlier lists past scans with the latest first. Stopped marks the current scan as cut short.
// KnownBefore holds keys of devices known on the network: a MAC, or "ip:" plus the address for a
// device without one. AbsentAfter defaults to one miss.
struct Case {
    const char* What;
    std::vector<PastScan> Earlier;  // the latest first
    std::vector<Sighting> Now;
    bool Stopped = false;
    std::set<std::string> KnownBefore;
    std::vector<std::string> Expected;
    int AbsentAfter = 1;
};

// What the rules tell of a case, one text per change.
std::vector<std::string> ToldBy(const Case& c)
{
    std::vector<std::string> told;
    for (const known::Change& change : known::ChangesOf(c.Earlier, c.Now, c.Stopped, c.KnownBefore, c.AbsentAfter).List)
        told.push_back(Told(change));
    return told;
}

// Whole builds a completed past scan, with the end time defaulting to empty. Stopped builds one
// cut short, with no end time given.
PastScan Whole(std::vector<Sighting> seen, const char* started = "2026-03-14T10:00:00", const char* ended = "")
{
    return {started, false, std::move(seen), ended};
}
PastScan Stopped(std::vector<Sighting> seen, const char* started = "2026-03-14T11:00:00")
{
    return {started, true, std::move(seen)};
}

TEST(ChangeRules, Table)
{
    const std::string a = "00-00-00-00-00-0A", b = "00-00-00-00-00-0B", f = "00-00-00-00-00-0F";
    // In "every kind at once", F is missing from the earlier scan but is in KnownBefore, so it is
    // back, not new. D was seen earlier and is missing now, so it is absent, and it is told last.
    const std::vector<Case> cases = {
        {"the first scan of a network in a mode tells nothing",
         {},
         {Row("A", 10), Row("B", 11)},
         false,
         {},
         {}},
        {"every kind at once, in this scan's order and then the absent ones",
         {Whole({Row("A", 10, "alfa"), Row("B", 11), Row("C", 12, "gamma"), Row("D", 13)})},
         {Row("E", 14), Row("A", 10, "alfa"), Row("B", 21), Row("C", 12, "gamma-2"), Row("F", 15)},
         false,
         {a, b, "00-00-00-00-00-0C", f},
         {"nuevo 0E 192.168.1.14", "cambia de dirección 0B 192.168.1.21 antes 192.168.1.11",
          "cambia de nombre 0C 192.168.1.12 «gamma-2» antes gamma", "vuelve 0F 192.168.1.15",
          "ausente 0D 192.168.1.13"}},
        {"a device that moved and was renamed tells both",
         {Whole({Row("A", 10, "alfa")})},
         {Row("A", 20, "alfa-nueva")},
         false,
         {a},
         {"cambia de dirección 0A 192.168.1.20 «alfa-nueva» antes 192.168.1.10",
          "cambia de nombre 0A 192.168.1.20 «alfa-nueva» antes alfa"}},
        {"a name that came or went is no change",
         {Whole({Row("A", 10, "alfa"), Row("B", 11)})},
         {Row("A", 10), Row("B", 11, "beta")},
         false,
         {a, b},
         {}},
        {"a device without MAC is its address: the old one absent, the new one new or back, never moved",
         {Whole({NoMac(40, "alfa"), NoMac(41, "beta")})},
         {NoMac(42, "alfa"), NoMac(43, "beta")},
         false,
         {"ip:192.168.1.43"},
         {"nuevo sin MAC 192.168.1.42 «alfa»", "vuelve sin MAC 192.168.1.43 «beta»", "ausente sin MAC 192.168.1.40 «alfa»",
          "ausente sin MAC 192.168.1.41 «beta»"}},
        {"present without echo is present, however the earlier scan found it",
         {Whole({Row("A", 10), Row("B", 11, "", false)})},
         {Row("A", 10, "", false), Row("B", 11)},
         false,
         {a, b},
         {}},
        {"a stopped scan tells no absent ones: it did not reach every host",
         {Whole({Row("A", 10), Row("B", 11)})},
         {Row("A", 10), Row("E", 14)},
         true,
         {a, b},
         {"nuevo 0E 192.168.1.14"}},
        {"after a stopped scan, what it did not reach is still held: not back when found, absent when not",
         {Stopped({Row("A", 20)}), Whole({Row("A", 10), Row("B", 11), Row("C", 12)})},
         {Row("A", 20), Row("B", 11)},
         false,
         {a, b, "00-00-00-00-00-0C"},
         {"ausente 0C 192.168.1.12"}},
        {"the latest scan that saw a device tells where it was; scans before the latest whole one are not read",
         {Stopped({Row("A", 20)}), Whole({Row("A", 10)}), Whole({Row("A", 10), Row("G", 16)})},
         {Row("A", 10)},
         false,
         {a, "00-00-00-00-00-0G"},
         {"cambia de dirección 0A 192.168.1.10 antes 192.168.1.20"}},
        {"a device listed twice is one device: no change while one address is the old one",
         {Whole({Row("A", 10), Row("B", 11)})},
         {Row("A", 30), Row("A", 10), Row("B", 31), Row("B", 32)},
         false,
         {a, b},
         {"cambia de dirección 0B 192.168.1.31 antes 192.168.1.11"}},
        {"devices never in a scan of this mode but known on the network are back, not new",
         {Whole({Row("A", 10)})},
         {Row("A", 10), Row("F", 15), Row("E", 14)},
         false,
         {a, f},
         {"vuelve 0F 192.168.1.15", "nuevo 0E 192.168.1.14"}},
    };
    // Since must be the start of the latest earlier scan, or empty when there is none: on a first
    // scan there is nothing to compare with.
    for (const Case& c : cases) {
        EXPECT_EQ(ToldBy(c), c.Expected) << c.What;
        EXPECT_EQ(known::ChangesOf(c.Earlier, c.Now, c.Stopped, c.KnownBefore, c.AbsentAfter).Since,
                  c.Earlier.empty() ? "" : c.Earlier.front().Started)
            << c.What;
    }
}

// The grace before "ausente": a device is absent once AbsentAfter whole scans in a row missed it, told once, with
// when it was last seen; one back sooner neither left nor returns. A stopped scan that did not find a device did not
// miss it; one that found it saw it.
TEST(ChangeRules, GraceBeforeAbsent)
{
    // The phone's MAC. Every case lists it as known before, so a sighting after a gap is "vuelve"
    // rather than "nuevo".
    const std::string b = "00-00-00-00-00-0B";
    // Each whole scan starts on the hour and ends a minute later, and that end is what "visto"
    // reports. A stopped scan runs from half past to 31 minutes past, so a "visto" ending in 13:31
    // shows the stopped scan was the one that saw the device.
    const auto scan = [](std::vector<Sighting> seen, int hour) {
        const std::string started = "2026-03-14T" + std::to_string(hour) + ":00:00";
        const std::string ended = "2026-03-14T" + std::to_string(hour) + ":01:00";
        return PastScan{started, false, std::move(seen), ended};
    };
    const auto stopped = [](std::vector<Sighting> seen, int hour) {
        return PastScan{"2026-03-14T" + std::to_string(hour) + ":30:00", true, std::move(seen),
                        "2026-03-14T" + std::to_string(hour) + ":31:00"};
    };
    // phone and quiet are the same device B, but quiet has echo false. It still counts as seen, so
    // it is no miss.
    const Sighting a = Row("A", 10), phone = Row("B", 11, "movil"), quiet = Row("B", 11, "movil", false);
    // With grace 2, a miss at 13:00 plus the miss now makes two, so the device is absent and was
    // last seen at the 12:00 scan's end, 12:01. One more miss (14:00, 13:00, now) tells nothing,
    // because the absence was already told.
    const std::vector<Case> cases = {
        {"grace 1: missed once is absent", {scan({a, phone}, 12)}, {a}, false, {b},
         {"ausente 0B 192.168.1.11 «movil» visto 2026-03-14T12:01:00"}, 1},
        {"grace 2: missed once is nothing", {scan({a, phone}, 12)}, {a}, false, {b}, {}, 2},
        {"grace 2: missed twice is absent, since the scan that last saw it",
         {scan({a}, 13), scan({a, phone}, 12)}, {a}, false, {b},
         {"ausente 0B 192.168.1.11 «movil» visto 2026-03-14T12:01:00"}, 2},
        {"grace 2: a third miss tells nothing more", {scan({a}, 14), scan({a}, 13), scan({a, phone}, 12)}, {a}, false,
         {b}, {}, 2},
        {"grace 2: back after one miss neither left nor returns", {scan({a}, 13), scan({a, phone}, 12)},
         {a, phone}, false, {b}, {}, 2},
        {"grace 2: back after two misses returns", {scan({a}, 14), scan({a}, 13), scan({a, phone}, 12)},
         {a, phone}, false, {b}, {"vuelve 0B 192.168.1.11 «movil»"}, 2},
        {"grace 3: missed twice is nothing", {scan({a}, 13), scan({a, phone}, 12)}, {a}, false, {b}, {}, 3},
        {"grace 3: missed three times is absent", {scan({a}, 14), scan({a}, 13), scan({a, phone}, 12)}, {a},
         false, {b}, {"ausente 0B 192.168.1.11 «movil» visto 2026-03-14T12:01:00"}, 3},
        {"grace 3: back after two misses neither left nor returns", {scan({a}, 14), scan({a}, 13),
         scan({a, phone}, 12)}, {a, phone}, false, {b}, {}, 3},
        {"a stopped scan between that did not find it missed nothing",
         {stopped({a}, 13), scan({a, phone}, 12)}, {a}, false, {b}, {}, 2},
        {"a stopped scan between that did not find it, then a second whole miss",
         {scan({a}, 14), stopped({a}, 13), scan({a, phone}, 12)}, {a}, false, {b},
         {"ausente 0B 192.168.1.11 «movil» visto 2026-03-14T12:01:00"}, 2},
        {"a stopped scan that found it saw it there", {scan({a}, 14), stopped({a, phone}, 13), scan({a}, 12)},
         {a}, false, {b}, {"ausente 0B 192.168.1.11 «movil» visto 2026-03-14T13:31:00"}, 2},
        {"a stopped scan now tells no absent one", {scan({a}, 13), scan({a, phone}, 12)}, {a}, true, {b}, {}, 2},
        {"seen without echo is seen: no miss", {scan({a, quiet}, 13), scan({a, phone}, 12)}, {a}, false, {b}, {},
         2},
        {"back without echo after one miss is nothing", {scan({a}, 13), scan({a, phone}, 12)}, {a, quiet}, false,
         {b}, {}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToldBy(c), c.Expected) << c.What;
}

}  // namespace

namespace {

// A newcomer at a private MAC named like a known private-MAC device not in this scan: still "nuevo" (it may be a
// visitor), but its change names that device. Names are compared without regard to ASCII case, never by likeness.
TEST(ChangeRules, APrivateNewcomerNamedLikeAKnownPrivateDevice)
{
    // By the IEEE 802 address rules, a first octet of DA, 6E or AE has the locally administered
    // bit set and the group bit clear. DB has the group bit set, and 00 has neither. That is why
    // the card and the DB address are never matched.
    const std::string phone = "DA-A1-19-00-00-01", oldPhone = "DA-A1-19-00-00-02", olderPhone = "6E-00-00-00-00-03",
                      card = "00-1A-2B-00-00-04";
    // Two devices carry the same name up to ASCII case. The DA one was seen more recently, so it
    // is the match whenever both are absent from the scan.
    const std::vector<known::NamedDevice> knownDevices = {
        {oldPhone, "iPhone-de-Ana", "2026-03-14T09:00:00"},
        {olderPhone, "iphone-de-ana", "2026-03-10T09:00:00"},
        {card, "portatil", "2026-03-14T09:00:00"},
        {"AE-00-00-00-00-05", "Pixel-de-Luis", "2026-03-14T09:00:00"},
    };
    const auto sighting = [](const std::string& mac, const char* name) {
        return Sighting{mac, "192.168.1.50", name, name[0] ? 1 : 0, true};
    };
    const struct {
        const char* What;
        std::vector<Sighting> Now;
        // When a match is expected this holds the known device's MAC; when none is expected it is
        // empty.
        std::string SameAs;  // on the newcomer's change, the first in now
    } cases[] = {
        {"the same name: the one seen last", {sighting(phone, "iPhone-de-Ana")}, oldPhone},
        {"the same name in another case", {sighting(phone, "IPHONE-DE-ANA")}, oldPhone},
        {"a look-alike name is another", {sighting(phone, "iPhone-de-Ana-2")}, ""},
        {"a look-alike by its letters is another", {sighting(phone, "iPhone-de-Аna")}, ""},  // a Cyrillic А
        {"no name", {sighting(phone, "")}, ""},
        {"the device named alike is in this scan too: two devices",
         {sighting(phone, "iPhone-de-Ana"), sighting(oldPhone, "iPhone-de-Ana")}, olderPhone},
        {"both named alike are in this scan", {sighting(phone, "iPhone-de-Ana"), sighting(oldPhone, "x"),
                                               sighting(olderPhone, "y")}, ""},
        {"a card's own MAC is no private address", {sighting(card, "portatil")}, ""},
        {"named like a device at a card's own MAC", {sighting(phone, "portatil")}, ""},
        {"a group address is none", {sighting("DB-00-00-00-00-09", "Pixel-de-Luis")}, ""},
    };
    for (const auto& c : cases) {
        // An empty earlier scan and an empty known set make every current row new. NoteLikelySame
        // then fills the SameAs fields of the first change from the known devices not present in
        // Now.
        known::Changes changes = known::ChangesOf({Whole({})}, c.Now, false, {});
        known::NoteLikelySame(changes, c.Now, knownDevices);
        ASSERT_FALSE(changes.List.empty()) << c.What;
        EXPECT_EQ(changes.List.front().Kind, ChangeKind::New) << c.What;
        EXPECT_EQ(changes.List.front().SameAsMac, c.SameAs) << c.What;
        // The name and last-seen time must be copied from the very known device whose MAC matched.
        // In the "two devices" case that device is the older phone, because the newer one is in
        // this scan.
        if (!c.SameAs.empty()) {
            const auto& same = *std::find_if(knownDevices.begin(), knownDevices.end(),
                                             [&](const known::NamedDevice& d) { return d.Mac == c.SameAs; });
            EXPECT_EQ(changes.List.front().SameAsName, same.Name) << c.What;
            EXPECT_EQ(changes.List.front().SameAsLastSeen, same.LastSeen) << c.What;
        }
    }
}

}  // namespace
