// The change rules on their own: one table, each case a network's earlier scans and this one, and the changes a user
// would expect to be told.
#include <gtest/gtest.h>

#include "known/Changes.h"

namespace {

using known::ChangeKind;
using known::PastScan;
using known::Sighting;

// A few devices: MAC devices by letter, one without MAC; the same device at other addresses or names where a case
// needs it.
Sighting Row(const char* letter, int last, const char* name = "", bool echo = true)
{
    const std::string mac = std::string("00-00-00-00-00-0") + letter;
    return {mac, "192.168.1." + std::to_string(last), name, name[0] ? 1 : 0, echo};
}
Sighting NoMac(int last, const char* name = "")
{
    return {"", "192.168.1." + std::to_string(last), name, name[0] ? 5 : 0, true};
}

std::string Told(const known::Change& change)
{
    static const char* kinds[] = {"nuevo", "vuelve", "ausente", "cambia de dirección", "cambia de nombre"};
    std::string text = std::string(kinds[static_cast<int>(change.Kind)]) + " " +
                       (change.Mac.empty() ? "sin MAC" : change.Mac.substr(15)) + " " + change.Address;
    if (!change.Name.empty())
        text += " «" + change.Name + "»";
    if (!change.Before.empty())
        text += " antes " + change.Before;
    return text;
}

struct Case {
    const char* What;
    std::vector<PastScan> Earlier;  // the latest first
    std::vector<Sighting> Now;
    bool Stopped = false;
    std::set<std::string> KnownBefore;
    std::vector<std::string> Expected;
};

PastScan Whole(std::vector<Sighting> seen, const char* started = "2026-03-14T10:00:00")
{
    return {started, false, std::move(seen)};
}
PastScan Stopped(std::vector<Sighting> seen, const char* started = "2026-03-14T11:00:00")
{
    return {started, true, std::move(seen)};
}

TEST(ChangeRules, Table)
{
    const std::string a = "00-00-00-00-00-0A", b = "00-00-00-00-00-0B", f = "00-00-00-00-00-0F";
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
    for (const Case& c : cases) {
        const known::Changes changes = known::ChangesOf(c.Earlier, c.Now, c.Stopped, c.KnownBefore);
        std::vector<std::string> told;
        for (const known::Change& change : changes.List)
            told.push_back(Told(change));
        EXPECT_EQ(told, c.Expected) << c.What;
        EXPECT_EQ(changes.Since, c.Earlier.empty() ? "" : c.Earlier.front().Started) << c.What;
    }
}

}  // namespace
