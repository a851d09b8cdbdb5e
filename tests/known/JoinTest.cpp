// Two devices the user said are one (a phone's old and new private addresses): joined in a file of the version
// before, listed and recalled as one, told as one by the changes, and separated again with what each had.
#include <filesystem>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FileQueries.h"
#include "known/Remember.h"
#include "known/Schema.h"

namespace {

using known::KnownDevice;
using known::Network;
using known::ScanMode;
using known::Sighting;
using known::StoreError;

const Network Office{"192.168.1.0/24", "00-1A-2B-00-00-01", "192.168.1.1"};
const Sighting Printer{"00-1A-2B-00-00-20", "192.168.1.20", "impresora", 1};
const Sighting OldPhone{"DA-A1-19-00-00-01", "192.168.1.50", "iPhone-de-Ana", 3};
const Sighting NewPhone{"6E-10-20-30-40-50", "192.168.1.51", "iPhone-de-Ana", 3};

class Joined : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()) / "vindra"; }
    std::filesystem::path File() const { return Folder() / known::StoreFileName; }
    known::Remembered Record(const std::vector<Sighting>& rows, const std::string& when)
    {
        auto remembered = known::RememberScan(Folder(), Office, {ScanMode::Sweep, when, when, false}, rows);
        EXPECT_EQ(remembered.Error, StoreError::None);
        return remembered;
    }
    std::vector<KnownDevice> Listed()
    {
        const auto networks = known::ListNetworks(Folder());
        EXPECT_TRUE(networks.Value && networks.Value->size() == 1u);
        const auto devices = known::ListDevices(Folder(), networks.Value->front().Id);
        EXPECT_EQ(devices.Error, StoreError::None);
        return devices.Value.value_or(std::vector<KnownDevice>{});
    }
    // Each device listed: MAC, first seen, scans, presence in the last scan, the MACs joined into it.
    std::vector<std::string> Rows()
    {
        static const char* presence[] = {"con eco", "sin eco", "no"};
        std::vector<std::string> rows;
        for (const KnownDevice& d : Listed())
            rows.push_back(d.Mac + " " + d.OwnName + "|" + d.FirstSeen + "|" + std::to_string(d.Scans) + "|" +
                           presence[static_cast<int>(d.InLastScan)] + "|" + d.Joined);
        return rows;
    }
    std::int64_t IdOf(const std::string& mac)
    {
        for (const KnownDevice& d : Listed())
            if (d.Mac == mac)
                return d.Id;
        ADD_FAILURE() << mac << " not listed";
        return 0;
    }
    std::vector<std::string> Told(const known::Remembered& remembered)
    {
        static const char* kinds[] = {"nuevo", "vuelve", "ausente", "cambia de dirección", "cambia de nombre"};
        std::vector<std::string> told;
        for (const known::Change& change : remembered.Changes.value_or(known::Changes{}).List)
            told.push_back(std::string(kinds[static_cast<int>(change.Kind)]) + " " + change.Mac + " " + change.Address);
        return told;
    }

    QTemporaryDir dir;
};

TEST_F(Joined, AFileOfTheVersionBeforeJoinsTwoDevicesIntoOneAndSeparatesThemAgain)
{
    Record({Printer, OldPhone}, "2026-03-14T10:00:00");
    Record({Printer, OldPhone}, "2026-03-14T11:00:00");
    Record({Printer, NewPhone}, "2026-03-14T12:00:00");
    ASSERT_EQ(known::SetOwnName(Folder(), OldPhone.Mac, "móvil de Ana").Error, StoreError::None);
    const std::int64_t oldPhone = IdOf(OldPhone.Mac);
    const std::int64_t newPhone = IdOf(NewPhone.Mac);
    // Turned back into the version before, as that version left it.
    RunSql(File(), "DROP TABLE joined_devices; PRAGMA user_version = 3;");
    ASSERT_EQ(OneValue(File(), "PRAGMA user_version"), "3");

    const auto join = known::JoinDevices(Folder(), newPhone, oldPhone);
    ASSERT_EQ(join.Error, StoreError::None);
    EXPECT_FALSE(join.MovedAside);
    EXPECT_EQ(OneValue(File(), "PRAGMA user_version"), std::to_string(known::SchemaVersion));
    // One device: its own name and first sighting, the scans of both, in the last scan by the new MAC.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "00-1A-2B-00-00-20 |2026-03-14T10:00:00|3|con eco|",
                          "DA-A1-19-00-00-01 móvil de Ana|2026-03-14T10:00:00|3|con eco|6E-10-20-30-40-50"}));

    // A later sighting of the new MAC is that device: known, by its own name, moved, not new nor away.
    Sighting moved = NewPhone;
    moved.Address = "192.168.1.52";
    const auto next = Record({Printer, moved}, "2026-03-14T13:00:00");
    ASSERT_TRUE(next.Memories);
    EXPECT_EQ((*next.Memories)[1].OwnName, "móvil de Ana");
    EXPECT_EQ((*next.Memories)[1].FirstSeen, "2026-03-14T10:00:00");
    EXPECT_FALSE((*next.Memories)[1].New);
    EXPECT_EQ(Told(next), std::vector<std::string>{"cambia de dirección DA-A1-19-00-00-01 192.168.1.52"});
    // Nor is either MAC told away once the grace has passed.
    EXPECT_EQ(Told(Record({Printer, moved}, "2026-03-14T14:00:00")), std::vector<std::string>{});
    EXPECT_EQ(Told(Record({Printer, OldPhone}, "2026-03-14T15:00:00")),
              std::vector<std::string>{"cambia de dirección DA-A1-19-00-00-01 192.168.1.50"});
    EXPECT_EQ(Rows()[1], "DA-A1-19-00-00-01 móvil de Ana|2026-03-14T10:00:00|6|con eco|6E-10-20-30-40-50");

    // "Separar" from the device kept: each is its own again; what was seen joined stays with the one kept.
    ASSERT_EQ(known::SeparateDevices(Folder(), oldPhone).Error, StoreError::None);
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "00-1A-2B-00-00-20 |2026-03-14T10:00:00|6|con eco|",
                          "DA-A1-19-00-00-01 móvil de Ana|2026-03-14T10:00:00|5|con eco|",
                          "6E-10-20-30-40-50 |2026-03-14T12:00:00|1|no|"}));
    const auto apart = Record({Printer, NewPhone}, "2026-03-14T16:00:00");
    ASSERT_TRUE(apart.Memories);
    EXPECT_EQ((*apart.Memories)[1].OwnName, "");
    EXPECT_EQ((*apart.Memories)[1].FirstSeen, "2026-03-14T12:00:00");
    EXPECT_EQ(OneValue(File(), "SELECT count(*) FROM joined_devices"), "0");
}

// Never a chain, a ring or a device with itself: every MAC is one step from the device it is.
TEST_F(Joined, AJoinThatWouldChainOrRingIsRefusedAndChangesNothing)
{
    const Sighting laptop{"00-1A-2B-00-00-30", "192.168.1.30", "portatil", 2};
    Record({Printer, OldPhone, NewPhone, laptop}, "2026-03-14T10:00:00");
    const std::int64_t printer = IdOf(Printer.Mac), oldPhone = IdOf(OldPhone.Mac), newPhone = IdOf(NewPhone.Mac),
                       other = IdOf(laptop.Mac);
    ASSERT_EQ(known::JoinDevices(Folder(), newPhone, oldPhone).Error, StoreError::None);
    struct Case {
        const char* what;
        std::int64_t device, into;
    } cases[] = {
        {"with itself", printer, printer},
        {"the joined one again", newPhone, other},
        {"into the joined one", other, newPhone},
        {"the kept one into another", oldPhone, other},
        {"an unknown device", 9999, printer},
        {"into an unknown device", printer, 9999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(known::JoinDevices(Folder(), c.device, c.into).Error, StoreError::Failed) << c.what;
        EXPECT_EQ(OneValue(File(), "SELECT group_concat(device || '>' || into_device) FROM joined_devices"),
                  std::to_string(newPhone) + ">" + std::to_string(oldPhone))
            << c.what;
    }
    // Forgetting the kept one leaves the joined one known, on its own.
    ASSERT_EQ(known::ForgetDevices(Folder(), {oldPhone}).Error, StoreError::None);
    EXPECT_EQ(Listed().size(), 3u);
    EXPECT_EQ(IdOf(NewPhone.Mac), newPhone);
    EXPECT_EQ(OneValue(File(), "SELECT count(*) FROM joined_devices"), "0");
}

}  // namespace
