// The memory of known devices on its own: what it tells of each row, what changed since a network's previous scan,
// what the known-devices window lists, and what it does with a file it cannot use.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "FileQueries.h"
#include "known/Remember.h"
#include "known/Schema.h"

namespace {

using known::Network;
using known::ScanMode;
using known::Sighting;
using known::StoreError;

// The network each Record call uses unless a test passes its own; later tests check the listed
// Gateway against its second member and GatewayAddress against its third.
const Network Office{"192.168.1.0/24", "00-1A-2B-00-00-01", "192.168.1.1"};

// Reads the whole file as raw bytes so a test can compare before and after and prove a call left
// the file untouched; a file that cannot be opened reads as an empty string.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh temporary directory, removed with its contents at the end; the memory
// lives in its "vindra" subfolder, which the store itself creates on the first scan recorded.
class Store : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()) / "vindra"; }
    std::filesystem::path File() const { return Folder() / known::StoreFileName; }

    // Uses the one time as both start and end of the scan, and returns the result unchecked so
    // tests can look at Error, Problem and MovedAside themselves.
    known::Remembered Record(const std::vector<Sighting>& rows, const std::string& when,
                             const Network& network = Office, ScanMode mode = ScanMode::Sweep, bool stopped = false)
    {
        return known::RememberScan(Folder(), network, {mode, when, when, stopped}, rows);
    }
    // For scans expected to succeed: flags any error or problem text, then returns the per-row
    // memories, or an empty vector when none came back.
    std::vector<known::Memory> Memories(const std::vector<Sighting>& rows, const std::string& when,
                                        const Network& network = Office)
    {
        auto remembered = Record(rows, when, network);
        EXPECT_EQ(remembered.Error, StoreError::None);
        EXPECT_EQ(remembered.Problem, "");
        return remembered.Memories.value_or(std::vector<known::Memory>{});
    }
    // What the changes of a scan tell, one text per change.
    std::vector<std::string> Told(const known::Remembered& remembered)
    {
        std::vector<std::string> told;
        // A missing Changes gives a one-item list rather than an empty one, so a test expecting
        // nothing told cannot pass when the changes were never read.
        if (!remembered.Changes)
            return {"(no changes read)"};
        // Indexed by the Change kind's value, so this order must follow the enum's order.
        static const char* kinds[] = {"nuevo", "vuelve", "ausente", "cambia de dirección", "cambia de nombre"};
        for (const known::Change& change : remembered.Changes->List)
            told.push_back(std::string(kinds[static_cast<int>(change.Kind)]) + " " + change.Address +
                           (change.OwnName.empty() ? "" : " (" + change.OwnName + ")") +
                           (change.LastSeen.empty() ? "" : " visto " + change.LastSeen));
        return told;
    }
    // One value read from the file as it is.
    std::string One(const char* sql) const { return OneValue(File(), sql); }
    // Runs SQL straight on the file with a plain SQLite connection, outside the store, as another
    // program would.
    void Sql(const char* sql) const { RunSql(File(), sql); }

    QTemporaryDir dir;
};

// Traced: the pairs seen at 10:00 to 14:00 are .20a, .21b, .22c, .23d and .20a again; at 20:00
// Before lists distinct pairs by their last sighting, latest first, and keeps three: .20a (14:00),
// .23d (13:00), .22c (12:00), so .21b is dropped.
TEST_F(Store, EarlierAddressesAndNamesComeLatestFirstAndAtMostThree)
{
    const std::string mac = "00-1A-2B-00-00-20";
    const std::vector<std::pair<std::string, std::string>> past = {
        {"192.168.1.20", "a"}, {"192.168.1.21", "b"}, {"192.168.1.22", "c"}, {"192.168.1.23", "d"}, {"192.168.1.20", "a"}};
    // Each past pair goes in its own scan an hour after the one before, from 10:00 to 14:00.
    int hour = 10;
    for (const auto& [address, name] : past)
        Memories({{mac, address, name, 1}}, "2026-03-14T" + std::to_string(hour++) + ":00:00");
    const auto now = Memories({{mac, "192.168.1.24", "e", 1}}, "2026-03-14T20:00:00");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].FirstSeen, "2026-03-14T10:00:00");
    // LastSeen is the previous sighting at 14:00, not this scan's 20:00: the memory tells what was
    // known before the scan.
    EXPECT_EQ(now[0].LastSeen, "2026-03-14T14:00:00");
    ASSERT_EQ(now[0].Before.size(), 3u);
    EXPECT_EQ(now[0].Before[0].Address + now[0].Before[0].Name, "192.168.1.20a");  // seen again at 14:00
    EXPECT_EQ(now[0].Before[1].Address + now[0].Before[1].Name, "192.168.1.23d");
    EXPECT_EQ(now[0].Before[2].Address + now[0].Before[2].Name, "192.168.1.22c");
    EXPECT_FALSE(now[0].New);
}

// Only the name changes between the first two scans, yet the old pair still counts as an earlier
// one.
TEST_F(Store, ADeviceRenamedAtTheSameAddressTellsItsEarlierName)
{
    const std::string mac = "00-1A-2B-00-00-20";
    Memories({{mac, "192.168.1.20", "impresora-vieja", 1}}, "2026-03-14T10:00:00");
    const auto renamed = Memories({{mac, "192.168.1.20", "impresora", 1}}, "2026-03-14T11:00:00");
    ASSERT_EQ(renamed.size(), 1u);
    ASSERT_EQ(renamed[0].Before.size(), 1u);
    EXPECT_EQ(renamed[0].Before[0].Address + " " + renamed[0].Before[0].Name, "192.168.1.20 impresora-vieja");
    // What the row shows now is no earlier name.
    const auto again = Memories({{mac, "192.168.1.20", "impresora", 1}}, "2026-03-14T12:00:00");
    ASSERT_EQ(again[0].Before.size(), 1u);
    EXPECT_EQ(again[0].Before[0].Name, "impresora-vieja");
}

// The first scan only sets the network's baseline; the second lists the same host twice in one
// scan.
TEST_F(Store, AHostListedTwiceInOneScanIsNewBothTimesAndKeptOnce)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    const auto twice = Memories({{"00-00-00-00-00-02", "192.168.1.2", "x", 1},
                                 {"00-00-00-00-00-02", "192.168.1.2", "x", 1}},
                                "2026-03-14T11:00:00");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_TRUE(twice[0].New);
    EXPECT_TRUE(twice[1].New);
    // Seen again in a later scan, it is no longer new, so the twice-listed rows made one device.
    EXPECT_FALSE(Memories({{"00-00-00-00-00-02", "192.168.1.2", "x", 1}}, "2026-03-14T12:00:00")[0].New);
    // Two scans found it, whatever the rows.
    EXPECT_EQ(One("SELECT scans FROM device_networks JOIN devices ON id = device WHERE mac = '00-00-00-00-00-02'"), "2");
}

// Without a MAC, a device is matched by its network and address; the same address on another
// network or another address on this one is a different device.
TEST_F(Store, ADeviceWithoutAMacIsKnownOnlyOnItsNetworkAtItsAddress)
{
    // Same subnet as Office but a different gateway MAC, so it is a network of its own.
    const Network home{"192.168.1.0/24", "02-00-00-00-00-99"};
    Memories({{"", "192.168.1.40", "alfa", 5}}, "2026-03-14T10:00:00");
    Memories({{"", "192.168.1.40", "alfa", 5}}, "2026-03-14T10:00:00", home);
    EXPECT_FALSE(Memories({{"", "192.168.1.40", "alfa", 5}}, "2026-03-14T11:00:00")[0].New);
    // Same name and network, only the address differs (.41 instead of .40): new.
    EXPECT_TRUE(Memories({{"", "192.168.1.41", "alfa", 5}}, "2026-03-14T12:00:00")[0].New);
    // Two rows, one device each: the one at home was never seen in the office.
    EXPECT_EQ(One("SELECT count(*) FROM devices WHERE mac IS NULL"), "3");
}

// The name with Source 0 leaves an empty name in the past; the long one, 150 two-byte characters
// or 300 bytes, is kept as its first 254 bytes, 127 whole characters.
TEST_F(Store, ANameNoServiceGaveIsNotKeptAndALongOneIsCutWhole)
{
    const std::string mac = "00-1A-2B-00-00-20";
    std::string longName;
    while (longName.size() < 300)
        longName += "ñ";  // two bytes each: the cut must not split one
    Memories({{mac, "192.168.1.20", "Router/AP", 0}}, "2026-03-14T10:00:00");
    Memories({{mac, "192.168.1.21", longName, 1}}, "2026-03-14T11:00:00");
    // Before is latest first: the 11:00 long name, then the 10:00 sighting whose name was not
    // kept.
    const auto now = Memories({{mac, "192.168.1.22", "x", 1}}, "2026-03-14T12:00:00");
    ASSERT_EQ(now[0].Before.size(), 2u);
    EXPECT_EQ(now[0].Before[0].Name, longName.substr(0, 254));
    EXPECT_EQ(now[0].Before[1].Name, "");
}

// Traced: 10:00 sweep {a,b,c} is the baseline; 11:00 is a stopped sweep; 11:30 is a neighbourhood
// scan; 12:00 and 13:00 are whole sweeps; 14:00 is a sweep with a grace of one.
TEST_F(Store, AScanIsToldWhatChangedSinceTheNetworksPreviousScanInTheSameMode)
{
    const Sighting a{"00-1A-2B-00-00-0A", "192.168.1.10", "alfa", 1};
    const Sighting b{"00-1A-2B-00-00-0B", "192.168.1.11", "", 0};
    const Sighting c{"00-1A-2B-00-00-0C", "192.168.1.12", "", 0};
    const Sighting d{"00-1A-2B-00-00-0D", "192.168.1.13", "", 0};
    const auto first = Record({a, b, c}, "2026-03-14T10:00:00");
    ASSERT_TRUE(first.Changes);
    EXPECT_EQ(first.Changes->Since, "");
    EXPECT_EQ(Told(first), std::vector<std::string>{});
    // Set before the later scans so the address change of b is told with its own name.
    ASSERT_EQ(known::SetOwnName(Folder(), b.Mac, "impresora").Error, StoreError::None);

    // Stopped after the first host: nothing absent.
    EXPECT_EQ(Told(Record({a}, "2026-03-14T11:00:00", Office, ScanMode::Sweep, true)), std::vector<std::string>{});
    // The neighbourhood's first scan of the network is its own baseline.
    const auto neighbourhood = Record({a, d}, "2026-03-14T11:30:00", Office, ScanMode::Neighbourhood);
    EXPECT_EQ(neighbourhood.Changes->Since, "");
    EXPECT_EQ(Told(neighbourhood), std::vector<std::string>{});

    Sighting quiet = a;
    // Present but without an echo.
    quiet.Echo = false;
    Sighting moved = b;
    moved.Address = "192.168.1.21";
    const auto third = Record({quiet, moved, d}, "2026-03-14T12:00:00");
    // The previous scan in the same mode is the stopped 11:00 sweep, not the 11:30 neighbourhood
    // scan.
    EXPECT_EQ(third.Changes->Since, "2026-03-14T11:00:00");
    // d was known from the neighbourhood's scan; c, held since the last whole sweep, missed one sweep: not gone yet.
    EXPECT_EQ(Told(third), (std::vector<std::string>{"cambia de dirección 192.168.1.21 (impresora)",
                                                     "vuelve 192.168.1.13 visto 2026-03-14T11:30:00"}));
    // a, present without echo, was present: the next sweep does not find it back. c missed a second whole sweep, the
    // stopped one between them no miss: gone since the first.
    EXPECT_EQ(Told(Record({a, moved, d}, "2026-03-14T13:00:00")),
              std::vector<std::string>{"ausente 192.168.1.12 visto 2026-03-14T10:00:00"});
    // With a grace of one sweep, told at the first miss.
    EXPECT_EQ(Told(known::RememberScan(Folder(), Office, {ScanMode::Sweep, "2026-03-14T14:00:00",
                                                          "2026-03-14T14:00:00", false, 1},
                                       {a, moved})),
              std::vector<std::string>{"ausente 192.168.1.13 visto 2026-03-14T13:00:00"});
}

// A phone back under a new private address is "nuevo", and its change names the known private-address device that
// went by its name and is not in this scan.
TEST_F(Store, APrivateNewcomerNamesTheKnownDeviceOfItsName)
{
    const Sighting a{"00-1A-2B-00-00-0A", "192.168.1.10", "alfa", 1};
    // Both phone MACs here have the locally administered bit (0x02 of the first octet) set; the
    // other devices' MACs do not.
    const Sighting phone{"DA-A1-19-00-00-01", "192.168.1.50", "iPhone-de-Ana", 3};
    Record({a, phone}, "2026-03-14T10:00:00");
    // The phone is missed once here; with the default grace that is not yet told.
    Record({a}, "2026-03-14T11:00:00");
    Sighting again = phone;
    again.Mac = "6E-10-20-30-40-50";
    const auto third = Record({a, again}, "2026-03-14T12:00:00");
    // The old address, missed twice, is gone; the new one is new all the same.
    EXPECT_EQ(Told(third), (std::vector<std::string>{"nuevo 192.168.1.50", "ausente 192.168.1.50 visto 2026-03-14T10:00:00"}));
    ASSERT_TRUE(third.Changes);
    // Only the newcomer names the device it may be; the absence that follows it names none.
    EXPECT_EQ(third.Changes->List[0].SameAsMac, phone.Mac);
    EXPECT_EQ(third.Changes->List[0].SameAsName, "iPhone-de-Ana");
    EXPECT_EQ(third.Changes->List[0].SameAsLastSeen, "2026-03-14T10:00:00");
    EXPECT_EQ(third.Changes->List[1].SameAsMac, "");
}

// Mode 0 is the sweep and mode 1 the neighbourhood scan, as the inserts and counts below use them;
// the ids 1 for network and device hold because Office and a were the first of each recorded.
TEST_F(Store, ScansAreKeptPerNetworkAndModeUpToTheirLimitAndNoMoreAreRead)
{
    const Sighting a{"00-1A-2B-00-00-0A", "192.168.1.10", "alfa", 1};
    const Sighting b{"00-1A-2B-00-00-0B", "192.168.1.11", "", 0};
    Record({a}, "2026-03-01T00:00:00", Office, ScanMode::Neighbourhood);
    Record({a, b}, "2026-03-01T01:00:00");
    // As many stopped sweeps again as are kept, written straight into the file as another program might: a scan
    // every 15 minutes for a day. They are all the change rules may read; b, seen only before them, is not absent.
    Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
        "INSERT INTO scans(network, mode, started, ended, stopped) "
        "SELECT 1, 0, strftime('%Y-%m-%dT%H:%M:%S', '2026-03-02', '+' || (i * 15) || ' minutes'), '', 1 FROM n");
    // One row per inserted scan, all for device 1 at a's address and name; it leaves out the
    // neighbourhood and whole sweeps' rows, whose ended is the scan time.
    Sql("INSERT INTO scan_devices SELECT id, 1, '192.168.1.10', 'alfa', 1 FROM scans WHERE mode = 0 AND ended = ''");
    static_assert(known::KnownDevices::ScansKept == 100);
    // Traced: 102 sweeps in all, the 01:00 whole one, the 100 inserted from 2026-03-02T00:15 to
    // 2026-03-03T01:00, and this one; keeping 100 drops the two oldest, leaving 00:30 as the
    // earliest.
    const auto last = Record({a}, "2026-03-03T02:00:00");
    EXPECT_EQ(last.Error, StoreError::None);
    EXPECT_EQ(last.Changes->Since, "2026-03-03T01:00:00");  // the latest of those written
    EXPECT_EQ(Told(last), std::vector<std::string>{});
    EXPECT_EQ(One("SELECT count(*) FROM scans WHERE mode = 0"), "100");
    EXPECT_EQ(One("SELECT min(started) FROM scans WHERE mode = 0"), "2026-03-02T00:30:00");
    EXPECT_EQ(One("SELECT count(*) FROM scans WHERE mode = 1"), "1");  // the other mode's are counted apart
    // 101 rows: 99 of the inserted scans still kept, this sweep's a, and the neighbourhood scan's
    // a.
    EXPECT_EQ(One("SELECT count(*) FROM scan_devices"), "101");
    EXPECT_EQ(One("SELECT count(*) FROM scan_devices WHERE scan NOT IN (SELECT id FROM scans)"), "0");
}

TEST_F(Store, TheKnownDevicesOfANetworkWithTheirPlaceOwnNameAndPresenceInItsLastScan)
{
    const Network home{"192.168.1.0/24", "02-00-00-00-00-99", "192.168.1.1"};
    const Sighting printer{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1};
    // The fifth member false is a sighting without an echo, listed as "sin eco".
    const Sighting quiet{"00-1A-2B-00-00-30", "192.168.1.30", "portatil", 2, false};
    const Sighting gone{"", "192.168.1.40", "alfa", 5};
    Record({printer, quiet, gone}, "2026-03-14T10:00:00");
    Record({quiet}, "2026-03-14T20:00:00", home);
    Sighting unnamed = printer;
    unnamed.Address = "192.168.1.21";
    unnamed.Name = "Router/AP";
    // A name with Source 0 is not kept, so the listing still shows "impresora" while the address
    // moves to .21.
    unnamed.Source = 0;
    // A neighbourhood scan counts towards the network's Scans and last scan as a sweep does: two
    // scans from 10:00 to 09:00 the next day.
    Record({unnamed, quiet}, "2026-03-15T09:00:00", Office, ScanMode::Neighbourhood);
    ASSERT_EQ(known::SetOwnName(Folder(), printer.Mac, "impresora de recepción").Error, StoreError::None);

    const auto networks = known::ListNetworks(Folder());
    ASSERT_EQ(networks.Error, StoreError::None);
    ASSERT_TRUE(networks.Value);
    ASSERT_EQ(networks.Value->size(), 2u);
    // Networks are listed latest scanned first: Office's last scan (15th, 09:00) is after home's
    // (14th, 20:00).
    const known::KnownNetwork& office = (*networks.Value)[0];  // the latest scanned
    EXPECT_EQ(office.Gateway, Office.Gateway);
    EXPECT_EQ(office.GatewayAddress, "192.168.1.1");
    EXPECT_EQ(office.FirstScan + " " + office.LastScan, "2026-03-14T10:00:00 2026-03-15T09:00:00");
    EXPECT_EQ(office.Scans, 2);
    EXPECT_EQ((*networks.Value)[1].Gateway, home.Gateway);

    const auto devices = known::ListDevices(Folder(), office.Id);
    ASSERT_TRUE(devices.Value);
    std::vector<std::string> listed;
    for (const known::KnownDevice& d : *devices.Value) {
        static const char* presence[] = {"con eco", "sin eco", "no"};
        listed.push_back(d.Mac + "|" + d.OwnName + "|" + d.Name + "|" + d.Address + "|" + d.FirstSeen + "|" +
                         d.LastSeen + "|" + presence[static_cast<int>(d.InLastScan)] + "|" + std::to_string(d.Scans));
    }
    // Scans counts only this network's scans: the laptop's home sighting is not among its 2.
    EXPECT_EQ(listed,
              (std::vector<std::string>{
                  "00-1A-2B-00-00-20|impresora de recepción|impresora|192.168.1.21|2026-03-14T10:00:00|"
                  "2026-03-15T09:00:00|con eco|2",
                  "00-1A-2B-00-00-30||portatil|192.168.1.30|2026-03-14T10:00:00|2026-03-15T09:00:00|sin eco|2",
                  "||alfa|192.168.1.40|2026-03-14T10:00:00|2026-03-14T10:00:00|no|1"}));
    // A network the memory does not know has no devices; a folder without a memory has no networks.
    EXPECT_EQ(known::ListDevices(Folder(), 999).Value->size(), 0u);
    const auto none = known::ListNetworks(Folder() / "nada");
    EXPECT_EQ(none.Error, StoreError::None);
    EXPECT_EQ(none.Value->size(), 0u);
    // Listing a folder without a memory does not create it.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "nada"));
}

TEST_F(Store, OwnNamesAreSetReplacedAndTakenAwayByMacAndAnUnfitOneChangesNothing)
{
    const Sighting printer{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1};
    Record({printer}, "2026-03-14T10:00:00");
    struct Step {
        std::string Mac, Name;
        StoreError Error;
        std::string Then;  // the own name the next scan's memory tells
    };
    // The over-long name and the empty MAC fail and keep the earlier name; an empty name takes the
    // own name away.
    const std::vector<Step> steps = {
        {printer.Mac, "recepción", StoreError::None, "recepción"},
        {printer.Mac, "recepción 2", StoreError::None, "recepción 2"},
        {printer.Mac, std::string(known::MaxTextBytes + 1, 'x'), StoreError::Failed, "recepción 2"},
        {"", "sin MAC", StoreError::Failed, "recepción 2"},
        {printer.Mac, "", StoreError::None, ""},
    };
    int hour = 11;
    for (const Step& step : steps) {
        const auto set = known::SetOwnName(Folder(), step.Mac, step.Name);
        EXPECT_EQ(set.Error, step.Error) << step.Name;
        // Problem text is empty exactly when the call succeeded.
        EXPECT_EQ(set.Problem.empty(), step.Error == StoreError::None) << step.Name;
        // Each step is checked by a scan an hour later, from 11:00 on, reading back the own name.
        EXPECT_EQ(Memories({printer}, "2026-03-14T" + std::to_string(hour++) + ":00:00")[0].OwnName, step.Then)
            << step.Name;
    }
}

TEST_F(Store, ForgottenDevicesLeaveNothingBehind)
{
    const Sighting printer{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1};
    const Sighting laptop{"00-1A-2B-00-00-30", "192.168.1.30", "portatil", 2};
    const Sighting other{"", "192.168.1.40", "alfa", 5};
    Record({printer, laptop, other}, "2026-03-14T10:00:00");
    // A second network given only subnet and gateway; the same MACs are the same devices there,
    // while the MAC-less .40 is a separate device per network.
    Record({printer, laptop, other}, "2026-03-14T11:00:00", {"10.0.0.0/24", "10.0.0.1"});
    ASSERT_EQ(known::SetOwnName(Folder(), printer.Mac, "recepción").Error, StoreError::None);
    const auto office = known::ListNetworks(Folder()).Value->back();
    std::vector<std::int64_t> forget;
    const auto listed = known::ListDevices(Folder(), office.Id);
    // Collects the printer and the MAC-less device, leaving only the laptop.
    for (const auto& device : *listed.Value)
        if (device.Mac != laptop.Mac)
            forget.push_back(device.Id);
    ASSERT_EQ(forget.size(), 2u);

    const auto forgot = known::ForgetDevices(Folder(), forget);
    EXPECT_EQ(forgot.Error, StoreError::None);
    // The printer is gone from every network, not just Office, since a device with a MAC is one
    // row across them.
    EXPECT_EQ(known::ListDevices(Folder(), office.Id).Value->size(), 1u);
    // Left: the laptop, and the device without MAC at .40 of the other network, which is another device.
    for (const char* table : {"sightings", "device_networks", "scan_devices"})
        EXPECT_EQ(One(("SELECT count(DISTINCT device) FROM " + std::string(table)).c_str()), "2") << table;
    EXPECT_EQ(One("SELECT count(*) FROM own_names"), "0");
    // Gone from the scan it was in: the next one tells it neither absent nor back, but new.
    const auto next = Record({printer, laptop}, "2026-03-14T12:00:00");
    // The forgotten MAC-less device is told neither absent nor anything else; the printer is new
    // again, its own name gone with it.
    EXPECT_EQ(Told(next), std::vector<std::string>{"nuevo 192.168.1.20"});
    EXPECT_TRUE((*next.Memories)[0].New);
    EXPECT_EQ((*next.Memories)[0].OwnName, "");
}

TEST_F(Store, AGatewayWithoutItsMacThisTimeIsTheNetworkKnownByItsAddress)
{
    Memories({{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1}}, "2026-03-14T10:00:00");
    // The gateway field holds the address because its MAC was not found this time.
    const Network byAddress{Office.Subnet, "192.168.1.1", "192.168.1.1"};
    const auto now = Memories({{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1},
                               {"00-1A-2B-00-00-30", "192.168.1.30", "portatil", 1}},
                              "2026-03-14T11:00:00", byAddress);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_FALSE(now[0].New);
    // Only a network's first scan is a baseline; a later scan's unknown device is new.
    EXPECT_TRUE(now[1].New);  // a joiner on a network scanned before, not the baseline of a new one
    EXPECT_EQ(known::ListNetworks(Folder()).Value->size(), 1u);
    // Another LAN with the same subnet and gateway address but its own gateway MAC stays apart.
    Memories({{"00-1A-2B-00-00-30", "192.168.1.30", "portatil", 1}}, "2026-03-14T12:00:00",
             {Office.Subnet, "02-00-00-00-00-99", "192.168.1.1"});
    EXPECT_EQ(known::ListNetworks(Folder()).Value->size(), 2u);
}

TEST_F(Store, AFileANewerProgramWroteIsLeftAlone)
{
    // Both one version ahead and far ahead; the file is removed after each round so the next
    // starts over.
    for (const int version : {known::SchemaVersion + 1, 99}) {
        Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
        // Marks the file as written by a newer schema.
        Sql(("PRAGMA user_version = " + std::to_string(version)).c_str());
        const std::string before = Bytes(File());

        const auto remembered = Record({{"00-00-00-00-00-02", "192.168.1.2", "", 0}}, "2026-03-14T11:00:00");
        EXPECT_EQ(remembered.Error, StoreError::Newer) << version;
        EXPECT_FALSE(remembered.MovedAside) << version;
        EXPECT_EQ(remembered.Problem,
                  "La memoria de equipos es de una versión más nueva de Vindra: se deja como está y no se ha usado");
        EXPECT_EQ(known::ListNetworks(Folder()).Error, StoreError::Newer);
        // Not a byte changed: the store neither writes nor moves such a file.
        EXPECT_TRUE(Bytes(File()) == before) << version;
        std::filesystem::remove(File());
    }
}

TEST_F(Store, ADamagedFileIsMovedAsideUnderAFreeNameAndANewOneStarted)
{
    std::filesystem::create_directories(Folder());
    // Any content that is not a readable database counts as damaged.
    std::ofstream(File()) << "SQLite format 2 and something else entirely";
    std::ofstream(File().string() + "-journal") << "a journal of the damaged file";
    // An existing file already has the plain suffix name, so the damaged file must take the next
    // free one.
    std::ofstream(File().string() + ".corrupto") << "an older damaged file";

    const auto remembered = Record({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    EXPECT_TRUE(remembered.MovedAside);
    EXPECT_EQ(remembered.Problem, "La memoria de equipos estaba dañada: se apartó como equipos.sqlite.corrupto-2 y "
                                  "se empezó una nueva");
    ASSERT_TRUE(remembered.Memories);
    // The new memory's first scan is its network's baseline, so nothing in it is new.
    EXPECT_FALSE((*remembered.Memories)[0].New);
    EXPECT_EQ(Bytes(File().string() + ".corrupto"), "an older damaged file");  // the user's, kept
    EXPECT_EQ(Bytes(File().string() + ".corrupto-2"), "SQLite format 2 and something else entirely");
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal"));  // its journal is not played into the new one
    // The new one works from here on.
    EXPECT_FALSE(Record({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T11:00:00").MovedAside);
}

// The leftmost leaf page of an index: its first entries, which a scan of devices recorded later never reads.
std::uint32_t LeftmostLeaf(const std::string& file, std::uint32_t page)
{
    // Follows SQLite's file format: the big-endian page size at offset 16, where 1 stands for
    // 65536, and a 100-byte file header before page 1's own header.
    const std::string bytes = Bytes(file);
    // Reads size bytes at offset as a big-endian number; at throws if the file is shorter.
    const auto at = [&](std::size_t offset, int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
        return value;
    };
    const std::size_t pageSize = at(16, 2) == 1 ? 65536 : at(16, 2);
    for (;;) {
        // Pages are numbered from 1.
        const std::size_t start = (page - 1) * pageSize;
        const std::size_t header = start + (page == 1 ? 100 : 0);
        if (bytes.at(header) != 0x02)  // not an interior index page: a leaf
            return page;
        // The cell pointer array starts 12 bytes into an interior page's header; its first entry
        // gives the first cell, whose first four bytes are the left child page number.
        page = at(start + at(header + 12, 2), 4);  // the first cell's left child
    }
}

TEST_F(Store, AFileThatIsNotExactlyOursOrIsDamagedIsMovedAsideForTheUser)
{
    const Sighting printer{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1};
    struct Case {
        const char* What;
        std::string Craft;
    };
    // Each case is a file the store must set aside: an extra column, its tables under version 0,
    // an oversized value, or a page damaged where this scan never reads.
    const std::vector<Case> cases = {
        {"a column of its own", "ALTER TABLE devices ADD COLUMN note TEXT"},
        {"our tables under version 0", "PRAGMA user_version = 0"},
        {"a name of 1 MiB in the printer's past",
         "UPDATE sightings SET name = '" + std::string(1024 * 1024, 'n') + "' WHERE address = '192.168.1.20'"},
        {"a damaged page this scan does not read", ""},
    };
    for (const Case& c : cases) {
        // Starts each case from no folder, so the moved file always gets the plain suffix name.
        std::filesystem::remove_all(Folder());
        // Another network's 2,000 devices first, then the printer: its rows come last in every table and index.
        std::vector<Sighting> many;
        for (int i = 0; i < 2000; ++i) {
            char mac[18];
            // Two hex bytes from i give each of the 2,000 devices its own MAC.
            std::snprintf(mac, sizeof mac, "02-00-00-00-%02X-%02X", i >> 8, i & 0xff);
            many.push_back({mac, "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1), "equipo", 1});
        }
        Record(many, "2026-03-14T09:00:00", {"10.0.0.0/16", "10.0.0.1"});
        Record({printer}, "2026-03-14T10:00:00");
        if (!c.Craft.empty()) {
            Sql(c.Craft.c_str());
        } else {
            // Finds the leaf holding the earliest entries of the sightings_by_time index, the
            // 2,000 devices of 09:00, not the printer's.
            const auto leaf = LeftmostLeaf(File().string(),
                                           std::stoul(One("SELECT rootpage FROM sqlite_schema WHERE name = 'sightings_by_time'")));
            std::fstream out(File(), std::ios::in | std::ios::out | std::ios::binary);
            // Writes 64 bytes 8 bytes into that leaf, counting pages as 4096 bytes, past the
            // 8-byte header of a leaf page.
            out.seekp(static_cast<std::streamoff>(leaf - 1) * 4096 + 8);
            out << std::string(64, '\x5A');
        }
        // Kept to prove the file moved aside is the crafted one byte for byte.
        const std::string crafted = Bytes(File());

        const auto remembered = Record({printer}, "2026-03-14T11:00:00");
        EXPECT_TRUE(remembered.MovedAside) << c.What;
        EXPECT_EQ(remembered.Problem, "La memoria de equipos estaba dañada: se apartó como equipos.sqlite.corrupto y "
                                      "se empezó una nueva")
            << c.What;
        ASSERT_TRUE(remembered.Memories) << c.What;
        // An empty LastSeen shows the printer is unknown: the scan went into a new memory.
        EXPECT_EQ((*remembered.Memories)[0].LastSeen, "") << c.What;  // a new memory
        EXPECT_TRUE(Bytes(File().string() + known::CorruptSuffix) == crafted) << c.What;
    }
}

TEST_F(Store, AFileLargerThanTheCapIsNeitherReadNorMoved)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    const std::string before = Bytes(File());
    const auto remembered = known::RememberScan(Folder(), Office,
                                                {ScanMode::Sweep, "2026-03-14T11:00:00", "2026-03-14T11:00:00", false},
                                                {{"00-00-00-00-00-01", "192.168.1.1", "", 0}},
                                                static_cast<std::int64_t>(before.size()) - 4096);
    EXPECT_EQ(remembered.Error, StoreError::Full);
    EXPECT_FALSE(remembered.MovedAside);
    // Over the cap is neither damage nor a reason to move the file; it stays as it was.
    EXPECT_TRUE(Bytes(File()) == before);
}

TEST_F(Store, AScanWaitsForAnotherProgramsWriteAndIsRecordedAfterIt)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    // Another window in the middle of its own scan's write: it holds the file for writing a while longer.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
    // Lets the other connection's COMMIT wait for the store's locks instead of failing at once.
    sqlite3_busy_timeout(other, 10000);
    // BEGIN IMMEDIATE takes the write lock before the store's scan starts, and the update is the
    // other program's write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE networks SET scans = scans + 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Commits after 300 ms, while the store's Record call is already waiting for the lock.
    std::thread finishing([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    });
    const auto remembered = Record({{"00-00-00-00-00-02", "192.168.1.2", "", 0}}, "2026-03-14T11:00:00");
    finishing.join();
    sqlite3_close(other);
    EXPECT_EQ(remembered.Error, StoreError::None);
    EXPECT_EQ(remembered.Problem, "");
    ASSERT_TRUE(remembered.Memories);
    EXPECT_TRUE((*remembered.Memories)[0].New);
    // 1 from the first scan, 1 from the other program, 1 from this scan: neither write was lost.
    EXPECT_EQ(One("SELECT scans FROM networks"), "3");  // both writes, one after the other
}

TEST_F(Store, AFileWithTablesOfAnotherShapeCountsAsDamaged)
{
    std::filesystem::create_directories(Folder());
    // Our table name with another layout, at version 1.
    Sql("CREATE TABLE devices(x); PRAGMA user_version = 1");
    const auto remembered = Record({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    EXPECT_TRUE(remembered.MovedAside);
    // Memories still come back: the scan goes into a new memory after the move.
    EXPECT_TRUE(remembered.Memories);
}

TEST_F(Store, AFullStoreOrALockedOneRecordsNothingChangesNothingAndSaysSo)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    std::vector<Sighting> many;
    // Many rows with 100-byte names, far more than fits under the 64 KiB cap passed below.
    for (int i = 0; i < 2000; ++i)
        many.push_back({"02-00-00-00-" + std::to_string(10 + i / 100) + "-" + std::to_string(10 + i % 90),
                        "192.168.1." + std::to_string(i % 250), std::string(100, 'n'), 1});
    const known::ScanFacts facts{ScanMode::Sweep, "2026-03-14T11:00:00", "2026-03-14T11:00:00", false};
    const auto full = known::RememberScan(Folder(), Office, facts, many, 64 * 1024);
    EXPECT_EQ(full.Error, StoreError::Full);
    // When the store is full, neither memories nor changes come back, only the error and its text.
    EXPECT_FALSE(full.Memories);
    EXPECT_FALSE(full.Changes);
    EXPECT_EQ(full.Problem, "La memoria de equipos está llena (el disco o su tamaño máximo): no se ha usado esta vez");

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &holder), SQLITE_OK);
    // An exclusive transaction keeps the store from reading or writing the file.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Passes the default cap and 50 as the last argument; the test expects Busy back while the
    // lock is held rather than a wait until it goes.
    const auto locked = known::RememberScan(Folder(), Office, facts, {{"00-00-00-00-00-02", "192.168.1.2", "", 0}},
                                            known::KnownDevices::DefaultMaxBytes, 50);
    EXPECT_EQ(locked.Error, StoreError::Busy);
    EXPECT_FALSE(locked.MovedAside);
    EXPECT_EQ(locked.Problem, "La memoria de equipos estaba ocupada por otro programa: no se ha usado esta vez");
    // Releases the lock so the last scan can run.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    // Neither the full scan nor the locked one left a trace: the device of .2 is still new.
    const auto after = Memories({{"00-00-00-00-00-02", "192.168.1.2", "", 0}}, "2026-03-14T13:00:00");
    EXPECT_TRUE(after[0].New);
    // The device at .2 has no earlier sighting, so nothing of either failed scan was written.
    EXPECT_TRUE(after[0].LastSeen.empty());
}

}  // namespace
