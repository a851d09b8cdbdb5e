// The changes the memory keeps after the scans that told them: read back later, bounded, forgotten with their device,
// and a file of the version before them upgraded with all it held.
#include <filesystem>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "FileQueries.h"
#include "known/Remember.h"
#include "known/Schema.h"

namespace {

using known::ChangeKind;
using known::Network;
using known::ScanMode;
using known::Sighting;
using known::StoreError;

const Network Office{"192.168.1.0/24", "00-1A-2B-00-00-01", "192.168.1.1"};
const Network Home{"10.0.0.0/24", "00-1A-2B-00-00-02", "10.0.0.1"};

class ChangeLog : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()) / "vindra"; }
    std::filesystem::path File() const { return Folder() / known::StoreFileName; }

    known::Remembered Record(const std::vector<Sighting>& rows, const std::string& when, const Network& network = Office,
                             ScanMode mode = ScanMode::Sweep)
    {
        // Absent at the first miss: what the log keeps, not when a device is told absent, is what is tried here.
        known::ScanFacts facts{mode, when, when, false};
        facts.AbsentAfter = 1;
        auto remembered = known::RememberScan(Folder(), network, facts, rows);
        EXPECT_EQ(remembered.Error, StoreError::None) << when;
        return remembered;
    }
    // The log read back, one text per change: when, network, mode, kind, device, before.
    std::vector<std::string> Logged(const std::string& since = {})
    {
        const auto read = known::ListChanges(Folder(), since);
        EXPECT_EQ(read.Error, StoreError::None);
        std::vector<std::string> out;
        static const char* kinds[] = {"nuevo", "vuelve", "ausente", "cambia de dirección", "cambia de nombre"};
        for (const known::LoggedChange& c : read.Value.value_or(std::vector<known::LoggedChange>{}))
            out.push_back(c.When + " " + c.Subnet + (c.Mode == ScanMode::Sweep ? " recorrido " : " vecindario ") +
                          kinds[static_cast<int>(c.What.Kind)] + " " + c.What.Mac + " " + c.What.Address + " " +
                          c.What.Name + " «" + c.What.OwnName + "» " + c.What.Before);
        return out;
    }
    std::string One(const char* sql) const { return OneValue(File(), sql); }
    void Sql(const char* sql) const { RunSql(File(), sql); }

    QTemporaryDir dir;
};

const Sighting Printer{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1};
const Sighting Laptop{"00-1A-2B-00-00-30", "192.168.1.30", "portatil", 2};
const Sighting Camera{"", "192.168.1.40", "", 0};

TEST_F(ChangeLog, EveryChangeToldIsKeptWithWhenAndWhereAndReadLatestFirst)
{
    EXPECT_EQ(Logged(), std::vector<std::string>{});  // no file: nothing, and none made
    EXPECT_FALSE(std::filesystem::exists(File()));
    Record({Printer}, "2026-03-14T10:00:00");
    ASSERT_EQ(known::SetOwnName(Folder(), Laptop.Mac, "de Ana").Error, StoreError::None);
    Record({Printer, Laptop, Camera}, "2026-03-14T10:15:00");
    Sighting moved = Printer;
    moved.Address = "192.168.1.21";
    Record({moved, Laptop}, "2026-03-14T10:30:00");
    Record({Laptop}, "2026-03-15T09:00:00", Home, ScanMode::Neighbourhood);  // a baseline: nothing told
    Sighting renamed = Laptop;
    renamed.Name = "portatil-ana";
    Record({renamed}, "2026-03-15T09:15:00", Home, ScanMode::Neighbourhood);
    // Past the scans kept: the changes stay.
    for (int i = 0; i < known::KnownDevices::ScansKept + 1; ++i)
        Record({moved, Laptop}, "2026-03-14T11:00:00");
    EXPECT_EQ(One("SELECT count(*) FROM scans WHERE network = 1"), std::to_string(known::KnownDevices::ScansKept));

    const std::vector<std::string> all{
        "2026-03-15T09:15:00 10.0.0.0/24 vecindario cambia de nombre 00-1A-2B-00-00-30 10.0.0.30 portatil-ana "
        "«de Ana» portatil",
        "2026-03-14T10:30:00 192.168.1.0/24 recorrido cambia de dirección 00-1A-2B-00-00-20 192.168.1.21 impresora "
        "«» 192.168.1.20",
        "2026-03-14T10:30:00 192.168.1.0/24 recorrido ausente  192.168.1.40  «» ",
        "2026-03-14T10:15:00 192.168.1.0/24 recorrido nuevo 00-1A-2B-00-00-30 192.168.1.30 portatil «de Ana» ",
        "2026-03-14T10:15:00 192.168.1.0/24 recorrido nuevo  192.168.1.40  «» ",
    };
    // The home scan's address is the laptop's there.
    auto expected = all;
    expected[0].replace(expected[0].find("10.0.0.30"), 9, "192.168.1.30");
    EXPECT_EQ(Logged(), expected);
    // From a date, or a time: that day's or that time's and later.
    EXPECT_EQ(Logged("2026-03-15"), std::vector<std::string>(expected.begin(), expected.begin() + 1));
    EXPECT_EQ(Logged("2026-03-14T10:30:00"), std::vector<std::string>(expected.begin(), expected.begin() + 3));
    EXPECT_EQ(Logged("2026-03-16"), std::vector<std::string>{});
}

TEST_F(ChangeLog, TheOldestGoOnceTheBoundIsReachedAndAForgottenDeviceTakesItsChangesAlong)
{
    Record({Printer}, "2026-03-14T10:00:00");
    // As many as are kept, written straight into the file, the oldest first.
    Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO changes(network, mode, happened, kind, mac, address, name, own_name, before) "
        "SELECT 1, 0, '2026-03-01T00:00:00', 0, '00-1A-2B-00-99-99', '192.168.1.99', 'old-' || i, '', '' FROM n");
    static_assert(known::KnownDevices::ChangesKept == 20000);
    Record({Printer, Laptop, Camera}, "2026-03-14T10:15:00");
    EXPECT_EQ(One("SELECT count(*) FROM changes"), "20000");
    EXPECT_EQ(One("SELECT min(name) FROM changes WHERE name LIKE 'old-%' AND length(name) = 5"), "old-3");
    EXPECT_EQ(known::ListChanges(Folder(), {}).Value->size(), 20000u);

    // The laptop and the device without MAC forgotten: their changes go, the printer's stay.
    Sql("DELETE FROM changes WHERE name LIKE 'old-%'");
    Sighting moved = Printer;
    moved.Address = "192.168.1.21";
    Record({moved}, "2026-03-14T10:30:00");
    EXPECT_EQ(Logged().size(), 5u);
    const auto devices = known::ListDevices(Folder(), 1);
    std::vector<std::int64_t> forget;
    for (const auto& device : *devices.Value)
        if (device.Mac != Printer.Mac)
            forget.push_back(device.Id);
    ASSERT_EQ(known::ForgetDevices(Folder(), forget).Error, StoreError::None);
    EXPECT_EQ(Logged(), std::vector<std::string>{"2026-03-14T10:30:00 192.168.1.0/24 recorrido cambia de dirección "
                                                 "00-1A-2B-00-00-20 192.168.1.21 impresora «» 192.168.1.20"});
}

// A file of the version before the change log: made by this program, then turned back as that version left it.
TEST_F(ChangeLog, AFileOfTheVersionBeforeIsUpgradedWithAllItHeldAndKeepsChangesFromThen)
{
    Record({Printer}, "2026-03-14T10:00:00");
    Record({Printer, Laptop}, "2026-03-14T10:15:00");
    Sql("DROP TABLE joined_devices; DROP TABLE changes; PRAGMA user_version = 2;");
    ASSERT_EQ(One("PRAGMA user_version"), "2");

    EXPECT_EQ(Logged(), std::vector<std::string>{});  // upgraded, with no change yet
    EXPECT_EQ(One("PRAGMA user_version"), std::to_string(known::SchemaVersion));
    Sighting moved = Laptop;
    moved.Address = "192.168.1.31";
    const auto next = Record({Printer, moved}, "2026-03-14T10:30:00");
    // What it knew carries on: the laptop is known, moved, not new.
    EXPECT_EQ(next.Changes->Since, "2026-03-14T10:15:00");
    EXPECT_EQ(Logged(), std::vector<std::string>{"2026-03-14T10:30:00 192.168.1.0/24 recorrido cambia de dirección "
                                                 "00-1A-2B-00-00-30 192.168.1.31 portatil «» 192.168.1.30"});

    // A version-2 file with a table of its own beside ours is not ours: moved aside, not upgraded.
    Sql("DROP TABLE joined_devices; DROP TABLE changes; PRAGMA user_version = 2; CREATE TABLE changes(x);");
    const auto read = known::ListChanges(Folder(), {});
    EXPECT_TRUE(read.MovedAside);
}

}  // namespace
