// A memory written by the first version of the store (version1.sqlite, made by that version's known/ with four scans:
// three of an office, one of a home on the same subnet; a printer that moved and was renamed, a laptop on both
// networks, a device without MAC, the routers) upgraded in one transaction, nothing lost.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "known/Remember.h"
#include "known/Schema.h"

namespace {

using known::StoreError;

// Reads the whole file as raw bytes, so a file can be compared byte for byte before and after; a
// file that cannot be opened reads as an empty string.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every row of one query, one text per row.
std::vector<std::string> Rows(const std::filesystem::path& file, const char* sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // Columns are joined with '|' and NULL shows as "(null)"; if the open or the prepare fails,
    // the only row is "(error) " with SQLite's message, so a broken query shows up as a mismatch
    // in the expected rows.
    if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "(null)");
            }
            rows.push_back(row);
        }
    else
        rows.push_back(std::string("(error) ") + sqlite3_errmsg(db));
    // sqlite3_finalize and sqlite3_close both accept a null pointer, so this cleanup runs on every
    // path, including a failed open or prepare.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Each test gets a fresh temporary folder holding the version 1 store copied from the Qt
// resources, plus a snapshot of its bytes.
class Migration : public ::testing::Test {
protected:
    Migration()
    {
        std::filesystem::create_directories(Folder());
        QFile fixture(QStringLiteral(":/version1.sqlite"));
        EXPECT_TRUE(fixture.copy(QString::fromStdString(File().string())));
        // A copy out of the Qt resources keeps the resource's read-only permission, and the store
        // must write to the file, so the owner gets read and write.
        QFile::setPermissions(QString::fromStdString(File().string()), QFile::ReadOwner | QFile::WriteOwner);
        // The snapshot lets a test check that a failed upgrade left the file byte-identical.
        original = Bytes(File());
    }
    // The store lives in a "vindra" subfolder of the temporary dir; the known:: calls take this
    // folder, and File is the store inside it.
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()) / "vindra"; }
    std::filesystem::path File() const { return Folder() / known::StoreFileName; }

    // What version 1 held, as version 1's columns read it.
    std::vector<std::string> Version1Rows() const
    {
        std::vector<std::string> all;
        // The networks query names its columns so it reads the same ones after the upgrade;
        // devices and sightings are read whole, so equality after the upgrade also means they kept
        // their columns. Each ORDER BY makes the comparison independent of row order.
        for (const char* sql : {"SELECT id, subnet, gateway, first_scan, last_scan, scans FROM networks ORDER BY id",
                                "SELECT * FROM devices ORDER BY id",
                                "SELECT * FROM sightings ORDER BY device, network, address, name, source"})
            for (const std::string& row : Rows(File(), sql))
                all.push_back(row);
        return all;
    }

    QTemporaryDir dir;
    std::string original;
};

TEST_F(Migration, AVersion1MemoryIsUpgradedWithEverythingItHeld)
{
    const std::vector<std::string> before = Version1Rows();
    // The fixture holds 2 networks, 5 devices and 8 sightings.
    ASSERT_EQ(before.size(), 2u + 5u + 8u);

    // Opening the folder is what upgrades the file; after it the file must report the current
    // SchemaVersion while every version 1 row reads the same.
    const auto networks = known::ListNetworks(Folder());
    ASSERT_EQ(networks.Error, StoreError::None);
    EXPECT_EQ(networks.Problem, "");
    EXPECT_EQ(Rows(File(), "PRAGMA user_version"), std::vector<std::string>{std::to_string(known::SchemaVersion)});
    EXPECT_EQ(Version1Rows(), before);

    ASSERT_TRUE(networks.Value);
    std::vector<std::string> listed;
    for (const known::KnownNetwork& n : *networks.Value)
        listed.push_back(n.Subnet + "|" + n.Gateway + "|" + n.GatewayAddress + "|" + n.FirstScan + "|" + n.LastScan +
                         "|" + std::to_string(n.Scans));
    // The two networks share subnet and gateway address but differ in gateway MAC, so they are
    // listed apart: the office with 3 scans, the home with 1.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "192.168.1.0/24|00-1A-2B-00-00-01|192.168.1.1|2026-03-14T10:00:00|2026-03-15T09:00:00|3",
                          "192.168.1.0/24|02-00-00-00-00-99|192.168.1.1|2026-03-14T20:00:00|2026-03-14T20:00:00|1"}));

    // Each device's place on the office from its sightings; who was in the office's last scan from their times.
    const auto devices = known::ListDevices(Folder(), networks.Value->front().Id);
    ASSERT_TRUE(devices.Value);
    listed.clear();
    for (const known::KnownDevice& d : *devices.Value) {
        // Indexed by the numeric value of InLastScan, so these labels follow that enum's order.
        static const char* presence[] = {"con eco", "sin eco", "no"};
        listed.push_back(d.Mac + "|" + d.Name + "|" + d.Address + "|" + d.FirstSeen + "|" + d.LastSeen + "|" +
                         presence[static_cast<int>(d.InLastScan)] + "|" + std::to_string(d.Scans));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "00-1A-2B-00-00-01||192.168.1.1|2026-03-14T10:00:00|2026-03-15T09:00:00|con eco|2",
                          "00-1A-2B-00-00-20|impresora|192.168.1.21|2026-03-14T10:00:00|2026-03-15T09:00:00|con eco|3",
                          "|alfa|192.168.1.40|2026-03-14T10:00:00|2026-03-14T11:00:00|no|2",
                          "00-1A-2B-00-00-30|portátil-ñ|192.168.1.30|2026-03-14T11:00:00|2026-03-15T09:00:00|con eco|2"}));

    // The next scan reads the past version 1 kept; its changes start afresh, as no scan of version 1 had a mode.
    const known::Network office{"192.168.1.0/24", "00-1A-2B-00-00-01", "192.168.1.1"};
    // After the upgrade a new scan is matched against version 1's past: the printer is known with
    // one earlier address and name, while the MAC never seen before comes back as New.
    const auto next = known::RememberScan(
        Folder(), office, {known::ScanMode::Sweep, "2026-03-16T09:00:00", "2026-03-16T09:01:00", false},
        {{"00-1A-2B-00-00-20", "192.168.1.21", "impresora", 1}, {"00-1A-2B-00-00-40", "192.168.1.50", "nuevo", 1}});
    ASSERT_TRUE(next.Memories);
    ASSERT_EQ(next.Memories->size(), 2u);
    const known::Memory& printer = (*next.Memories)[0];
    EXPECT_FALSE(printer.New);
    // These are the times from before this scan, not this scan's 2026-03-16.
    EXPECT_EQ(printer.FirstSeen + " " + printer.LastSeen, "2026-03-14T10:00:00 2026-03-15T09:00:00");
    ASSERT_EQ(printer.Before.size(), 1u);
    EXPECT_EQ(printer.Before[0].Address + " " + printer.Before[0].Name, "192.168.1.20 impresora-vieja");
    EXPECT_TRUE((*next.Memories)[1].New);
    ASSERT_TRUE(next.Changes);
    EXPECT_EQ(next.Changes->Since, "");
    EXPECT_TRUE(next.Changes->List.empty());
}

TEST_F(Migration, AnUpgradeThatCannotFinishLeavesTheFileAsItWas)
{
    // Room for the file as it is, not for the upgrade's tables.
    const auto full = known::RememberScan(Folder(), {"192.168.1.0/24", "00-1A-2B-00-00-01"},
                                          {known::ScanMode::Sweep, "2026-03-16T09:00:00", "2026-03-16T09:00:00", false},
                                          {{"00-1A-2B-00-00-20", "192.168.1.21", "impresora", 1}},
                                          static_cast<std::int64_t>(original.size()));
    // The upgrade ran out of room, yet the file is neither moved aside nor changed, and no
    // rollback journal is left, so the upgrade's transaction was undone entirely. The last
    // argument passed above, the file's original size, is what leaves no room.
    EXPECT_EQ(full.Error, StoreError::Full);
    EXPECT_FALSE(full.MovedAside);
    EXPECT_TRUE(Bytes(File()) == original);
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal"));
    // With room, the same file upgrades.
    EXPECT_EQ(known::ListNetworks(Folder()).Value->size(), 2u);
}

TEST_F(Migration, AVersion1FileWithAnythingOfItsOwnIsNotOurs)
{
    sqlite3* db = nullptr;
    // An index added with raw SQLite, outside known/, gives a version 1 file something it never
    // made itself.
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE INDEX devices_by_time ON devices(last_seen)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string crafted = Bytes(File());

    const auto networks = known::ListNetworks(Folder());
    // Such a file is moved aside unchanged under CorruptSuffix, and the listing goes on over an
    // empty store without reporting an error.
    EXPECT_TRUE(networks.MovedAside);
    EXPECT_EQ(networks.Error, StoreError::None);
    ASSERT_TRUE(networks.Value);
    EXPECT_TRUE(networks.Value->empty());
    EXPECT_TRUE(Bytes(File().string() + known::CorruptSuffix) == crafted);
}

}  // namespace
