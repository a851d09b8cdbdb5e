// The memory of known devices on its own: what it tells of each row, and what it does with a file it cannot use.
#include <filesystem>
#include <fstream>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "known/Remember.h"

namespace {

using known::Network;
using known::Sighting;
using known::StoreError;

const Network Office{"192.168.1.0/24", "00-1A-2B-00-00-01"};

class Store : public ::testing::Test {
protected:
    std::filesystem::path Folder() const { return std::filesystem::path(dir.path().toStdString()) / "vindra"; }
    std::filesystem::path File() const { return Folder() / known::StoreFileName; }

    known::Remembered Record(const std::vector<Sighting>& rows, const std::string& when,
                             const Network& network = Office)
    {
        return known::RememberScan(Folder(), network, rows, when);
    }
    std::vector<known::Memory> Memories(const std::vector<Sighting>& rows, const std::string& when,
                                        const Network& network = Office)
    {
        auto remembered = Record(rows, when, network);
        EXPECT_EQ(remembered.Error, StoreError::None);
        return remembered.Memories.value_or(std::vector<known::Memory>{});
    }

    QTemporaryDir dir;
};

TEST_F(Store, EarlierAddressesAndNamesComeLatestFirstAndAtMostThree)
{
    const std::string mac = "00-1A-2B-00-00-20";
    const std::vector<std::pair<std::string, std::string>> past = {
        {"192.168.1.20", "a"}, {"192.168.1.21", "b"}, {"192.168.1.22", "c"}, {"192.168.1.23", "d"}, {"192.168.1.20", "a"}};
    int hour = 10;
    for (const auto& [address, name] : past)
        Memories({{mac, address, name, 1}}, "2026-03-14T" + std::to_string(hour++) + ":00:00");
    const auto now = Memories({{mac, "192.168.1.24", "e", 1}}, "2026-03-14T20:00:00");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].FirstSeen, "2026-03-14T10:00:00");
    EXPECT_EQ(now[0].LastSeen, "2026-03-14T14:00:00");
    ASSERT_EQ(now[0].Before.size(), 3u);
    EXPECT_EQ(now[0].Before[0].Address + now[0].Before[0].Name, "192.168.1.20a");  // seen again at 14:00
    EXPECT_EQ(now[0].Before[1].Address + now[0].Before[1].Name, "192.168.1.23d");
    EXPECT_EQ(now[0].Before[2].Address + now[0].Before[2].Name, "192.168.1.22c");
    EXPECT_FALSE(now[0].New);
}

TEST_F(Store, AHostListedTwiceInOneScanIsNewBothTimesAndKeptOnce)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    const auto twice = Memories({{"00-00-00-00-00-02", "192.168.1.2", "x", 1},
                                 {"00-00-00-00-00-02", "192.168.1.2", "x", 1}},
                                "2026-03-14T11:00:00");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_TRUE(twice[0].New);
    EXPECT_TRUE(twice[1].New);
    EXPECT_FALSE(Memories({{"00-00-00-00-00-02", "192.168.1.2", "x", 1}}, "2026-03-14T12:00:00")[0].New);
}

TEST_F(Store, ADeviceWithoutAMacIsKnownOnlyOnItsNetworkAtItsAddress)
{
    const Network home{"192.168.1.0/24", "02-00-00-00-00-99"};
    Memories({{"", "192.168.1.40", "alfa", 5}}, "2026-03-14T10:00:00");
    Memories({{"", "192.168.1.40", "alfa", 5}}, "2026-03-14T10:00:00", home);
    EXPECT_FALSE(Memories({{"", "192.168.1.40", "alfa", 5}}, "2026-03-14T11:00:00")[0].New);
    EXPECT_TRUE(Memories({{"", "192.168.1.41", "alfa", 5}}, "2026-03-14T12:00:00")[0].New);
    // Two rows, one device each: the one at home was never seen in the office.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM devices WHERE mac IS NULL", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 3);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST_F(Store, AFileANewerProgramWroteIsLeftAlone)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto size = std::filesystem::file_size(File());

    const auto remembered = Record({{"00-00-00-00-00-02", "192.168.1.2", "", 0}}, "2026-03-14T11:00:00");
    EXPECT_EQ(remembered.Error, StoreError::CannotOpen);
    EXPECT_FALSE(remembered.MovedAside);
    EXPECT_EQ(std::filesystem::file_size(File()), size);
}

TEST_F(Store, ADamagedFileIsMovedAsideAndANewOneStarted)
{
    std::filesystem::create_directories(Folder());
    std::ofstream(File()) << "SQLite format 2 and something else entirely";
    std::ofstream(File().string() + "-journal") << "a journal of the damaged file";
    std::ofstream(File().string() + ".corrupto") << "an older damaged file";

    const auto remembered = Record({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    EXPECT_TRUE(remembered.MovedAside);
    ASSERT_TRUE(remembered.Memories);
    EXPECT_FALSE((*remembered.Memories)[0].New);
    std::ifstream aside(File().string() + ".corrupto");
    std::string text;
    std::getline(aside, text);
    EXPECT_EQ(text, "SQLite format 2 and something else entirely");
    EXPECT_FALSE(std::filesystem::exists(File().string() + "-journal"));  // its journal is not played into the new one
    // The new one works from here on.
    EXPECT_FALSE(Record({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T11:00:00").MovedAside);
}

TEST_F(Store, AFileWithTablesOfAnotherShapeCountsAsDamaged)
{
    std::filesystem::create_directories(Folder());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE devices(x); PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto remembered = Record({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    EXPECT_TRUE(remembered.MovedAside);
    EXPECT_TRUE(remembered.Memories);
}

TEST_F(Store, AFullStoreOrALockedOneRecordsNothingAndChangesNothing)
{
    Memories({{"00-00-00-00-00-01", "192.168.1.1", "", 0}}, "2026-03-14T10:00:00");
    std::vector<Sighting> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({"02-00-00-00-" + std::to_string(10 + i / 100) + "-" + std::to_string(10 + i % 90),
                        "192.168.1." + std::to_string(i % 250), std::string(100, 'n'), 1});
    const auto full = known::RememberScan(Folder(), Office, many, "2026-03-14T11:00:00", 64 * 1024);
    EXPECT_EQ(full.Error, StoreError::Full);
    EXPECT_FALSE(full.Memories);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto locked = Record({{"00-00-00-00-00-02", "192.168.1.2", "", 0}}, "2026-03-14T12:00:00");
    EXPECT_EQ(locked.Error, StoreError::Busy);
    EXPECT_FALSE(locked.MovedAside);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    // Neither the full scan nor the locked one left a trace: the device of .2 is still new.
    const auto after = Memories({{"00-00-00-00-00-02", "192.168.1.2", "", 0}}, "2026-03-14T13:00:00");
    EXPECT_TRUE(after[0].New);
    EXPECT_TRUE(after[0].LastSeen.empty());
}

}  // namespace
