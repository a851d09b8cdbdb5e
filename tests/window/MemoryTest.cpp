// The memory of known devices as the window shows it: devices new to a network in bold in the three lists, their
// past on the hover, and a store that fails in any way changing nothing the user sees.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QFont>

#include <sqlite3.h>

#include "MemoryWindowTest.h"
#include "known/Remember.h"
#include "platform/net/InetAddr.h"
#include "window/MemoryLines.h"
#include "window/RowDetails.h"

namespace {

using platform::NameSource;

const std::string Net = "192.168.1.";
const std::vector<std::uint8_t> Printer = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x20};
const std::vector<std::uint8_t> Laptop = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x30};
const std::vector<std::uint8_t> Router = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x01};

// What the user can see of the lists after a scan: each row's texts, weight and hover text.
struct Seen {
    std::vector<std::string> Rows;
    std::vector<bool> Bold;
    std::vector<std::string> Hovers;
    bool operator==(const Seen&) const = default;
};

class Memory : public MemoryWindowTest {
protected:
    bool Bold(int row, QListWidget* list) const { return list->item(row)->font().bold(); }
    std::vector<bool> BoldRows() const
    {
        std::vector<bool> bold;
        for (int row = 0; row < window->ListIP->count(); ++row) {
            const bool all = Bold(row, window->ListMACH) && Bold(row, window->ListIP) && Bold(row, window->ListMAC);
            const bool any = Bold(row, window->ListMACH) || Bold(row, window->ListIP) || Bold(row, window->ListMAC);
            EXPECT_EQ(all, any) << "row " << row << " is bold in some lists only";
            bold.push_back(all);
        }
        return bold;
    }
    Seen Look()
    {
        Seen seen;
        for (int row = 0; row < window->ListIP->count(); ++row) {
            seen.Rows.push_back(window->ListMACH->item(row)->text().toStdString() + " " +
                                window->ListIP->item(row)->text().toStdString() + " " +
                                window->ListMAC->item(row)->text().toStdString());
            seen.Hovers.push_back(window->RowDetailsOf(row).toStdString());
        }
        seen.Bold = BoldRows();
        return seen;
    }
    std::string HoverOf(int row) { return window->RowDetailsOf(row).toStdString(); }

};

TEST_F(Memory, TheFirstScanOfANetworkMarksNothingAndANewMacOnTheNextIsBoldInAllThreeLists)
{
    Host(Net + "1", Router);
    Host(Net + "20", Printer, "impresora");
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(std::filesystem::exists(File()));

    Host(Net + "30", Laptop, "portatil");
    Scan();
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "20", Net + "30"}));
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false, true}));

    // Once seen it is known: the next scan marks nothing again.
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false, false}));
}

TEST_F(Memory, AStoppedScanIsRememberedToo)
{
    Host(Net + "1", Router);
    Scan();
    Host(Net + "2", Laptop, "portatil");
    PressAt(os.NowMs + 3600 * 1000 + InSweepPause(3));  // a stop press in the pause before host 3
    Scan();
    EXPECT_TRUE(lnrc::StopRequested);
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "2"}));
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, true}));
}

TEST_F(Memory, TheHoverTellsWhenTheDeviceWasFirstAndLastSeenAndItsEarlierAddressesAndNames)
{
    Host(Net + "1", Router);
    Host(Net + "20", Printer, "impresora-vieja");
    Scan();  // 14/03/2026 11:00
    const std::string plain = HoverOf(1);
    EXPECT_NE(plain.find("Visto por primera vez: 14/03/2026 11:00"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Visto por última vez"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("Antes:"), std::string::npos) << plain;

    // The printer moves to .21 under a new name; the router's row stays as it was.
    os.Echoes.erase(Net + "20");
    Host(Net + "21", Printer, "impresora");
    Scan();  // 12:00
    ASSERT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "21"}));
    EXPECT_EQ(HoverOf(1), "Nombre: impresora\n"
                          "Dirección IP: 192.168.1.21\n"
                          "MAC: 00-1A-2B-00-00-20\n"
                          "Origen del nombre: archivo hosts o DNS\n"
                          "Visto por primera vez: 14/03/2026 11:00\n"
                          "Visto por última vez: 14/03/2026 11:00\n"
                          "Antes: 192.168.1.20 «impresora-vieja»");
    // A device without a name is remembered by its address and MAC; "Router/AP" is no name of its.
    EXPECT_NE(HoverOf(0).find("Visto por última vez: 14/03/2026 11:00"), std::string::npos) << HoverOf(0);
    EXPECT_EQ(HoverOf(0).find("Antes:"), std::string::npos) << HoverOf(0);
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false}));  // a known MAC at a new address is not new
}

TEST_F(Memory, TwoNetworksWithTheSameSubnetAreKeptApart)
{
    const auto office = os.Route;
    auto home = office;
    home->GatewayMac = std::array<std::uint8_t, 6>{0x02, 0, 0, 0, 0, 0x99};

    Host(Net + "1", Router);
    Scan();  // the office's baseline
    os.Route = home;
    Host(Net + "30", Laptop, "portatil");
    Scan();  // the home's baseline: nothing is new on a network scanned for the first time
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false}));

    os.Route = office;
    Scan();  // the laptop is known, but not to the office
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, true}));
    os.Route = home;
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false}));
}

TEST_F(Memory, WithoutAGatewayMacTheGatewaysAddressOrItsRowKeysTheNetwork)
{
    os.Route->GatewayMac.reset();
    Host(Net + "1", Router);
    Scan();
    Host(Net + "30", Laptop);
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, true}));
    // The sweep listed the gateway with its MAC: the network is the one a table that knew that MAC names.
    os.Route->GatewayMac = std::array<std::uint8_t, 6>{0, 0x1A, 0x2B, 0, 0, 1};
    Host(Net + "40", Printer);
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false, true}));
}

// A neighbourhood scan is keyed by the LAN adapter of the default route, not by where its names resolve: the first
// ones here are hosts behind a VPN, as many as the LAN's.
TEST_F(Memory, ANeighbourhoodScanIsKeyedByTheLanWhereverItsFirstNamesResolve)
{
    window->opc_pc->setChecked(true);
    const auto browse = [this](const char* name, const std::string& dotted, std::vector<std::uint8_t> mac) {
        os.Servers.push_back(std::u16string(name, name + std::strlen(name)));
        const std::uint32_t address = platform::net::InetAddr(dotted);
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &address, 4);
        os.ForwardNames[name] = bytes;
        Host(dotted, std::move(mac), name);
    };
    browse("vpn-a", "10.8.0.5", {0x02, 0, 0, 0, 0x08, 0x05});
    browse("vpn-b", "10.8.0.6", {0x02, 0, 0, 0, 0x08, 0x06});
    browse("impresora", Net + "20", Printer);
    Scan();
    browse("portatil", Net + "30", Laptop);
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false, false, true}));

    const auto networks = known::ListNetworks(Folder().toStdString());
    ASSERT_TRUE(networks.Value);
    ASSERT_EQ(networks.Value->size(), 1u);
    EXPECT_EQ(networks.Value->front().Subnet, "192.168.1.0/24");
    EXPECT_EQ(networks.Value->front().Gateway, "00-1A-2B-00-00-01");
}

TEST_F(Memory, ADeviceOnlyANestedScanListedIsToldByThatScanAlone)
{
    Host(Net + "1", Router);
    Scan();  // the baseline

    // Stopped and started again in the pause before host 5; the laptop joins at .3, which the first run has passed.
    const double start = os.NowMs + 3600 * 1000;
    const double nestedStart = start + InSweepPause(5) + 1;
    PressAt(start + InSweepPause(5));
    os.At(nestedStart - 0.5, [&] { Host(Net + "3", Laptop, "portatil"); });
    PressAt(nestedStart);
    QDateTime nestedEnd;
    os.At(nestedStart + 50 + 255 * 50 + 1, [&] { nestedEnd = lnrc::ScanEnded; });
    Scan();

    ASSERT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "3"}));
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, true}));
    ASSERT_TRUE(nestedEnd.isValid());
    ASSERT_LT(nestedEnd, lnrc::ScanEnded);
    // The first run, ending later, never saw the laptop: the memory last saw it when the nested scan ended.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT last_seen FROM devices WHERE mac = '00-1A-2B-00-00-30'", -1, &query,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
              nestedEnd.toString(Qt::ISODate).toStdString());
    sqlite3_finalize(query);
    sqlite3_close(db);
}

TEST_F(Memory, APcThatDropsTheEchoIsRememberedThoughNotListed)
{
    Host(Net + "1", Router);
    Scan();  // the baseline

    // The laptop's firewall drops the echo, but it answered ARP: present, yet the lists show echo answers only.
    os.Echoes[Net + "30"] = {0, platform::EchoTimedOut, 0};
    os.ArpAnswers[Net + "30"] = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x30};
    Scan();
    EXPECT_EQ(Rows(window->ListIP), std::vector<std::string>{Net + "1"});
    EXPECT_EQ(BoldRows(), std::vector<bool>{false});

    // Its firewall lets the echo through now: it is no newcomer, the last scan saw it.
    Host(Net + "30", Laptop, "portatil");
    Scan();
    EXPECT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "30"}));
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false}));
}

// One LAN is one network whatever the neighbour table holds of its router when a scan ends.
enum class GatewayMac { Cached, NotCached, GatewayListed, CannotBeHad };

struct IdentityCase {
    const char* Label;
    bool Sweep;
    GatewayMac Mac;
    std::size_t GatewayEchoes;  // echoes to the gateway in the scan with the table flushed
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.Label;
}

class OneLan : public Memory, public ::testing::WithParamInterface<IdentityCase> {
protected:
    OneLan()
    {
        os.Route->GatewayMac.reset();  // the route read: what the table holds is scripted in Neighbours
        if (!GetParam().Sweep) {
            window->opc_pc->setChecked(true);
            Browsed("impresora", 20);
        }
        Host(Net + "20", Printer, "impresora");
        const GatewayMac mac = GetParam().Mac;
        if (mac == GatewayMac::NotCached)
            os.ArpAnswers[Net + "1"] = RouterMac;  // drops the echo, answers ARP
        if (mac == GatewayMac::GatewayListed) {
            Host(Net + "1", Router);  // answers the echo, and the lookup finds its MAC
            if (!GetParam().Sweep)
                Browsed("router", 1);
        }
    }
    void Browsed(const char* name, std::uint8_t last)
    {
        os.Servers.push_back(std::u16string(name, name + std::strlen(name)));
        os.ForwardNames[name] = {192, 168, 1, last};
    }
    void Cache() { os.Neighbours[Net + "1"] = RouterMac; }
    int RowOf(const std::string& address)
    {
        const auto rows = Rows(window->ListIP);
        return static_cast<int>(std::find(rows.begin(), rows.end(), address) - rows.begin());
    }

    const std::array<std::uint8_t, 6> RouterMac{0x00, 0x1A, 0x2B, 0x00, 0x00, 0x01};
};

TEST_P(OneLan, KeysEveryScanToOneNetworkAndDrawsAJoinerBold)
{
    Cache();
    Scan();  // the baseline, the router's MAC in the table

    if (GetParam().Mac != GatewayMac::Cached)
        os.Neighbours.clear();  // ip neigh flush
    Host(Net + "30", Laptop, "portatil");
    if (!GetParam().Sweep)
        Browsed("portatil", 30);
    const auto gatewayEchoes = [this] { return std::count(os.Calls.begin(), os.Calls.end(), "echo " + Net + "1"); };
    const auto echoes = gatewayEchoes();
    Scan();
    EXPECT_EQ(static_cast<std::size_t>(gatewayEchoes() - echoes), GetParam().GatewayEchoes);
    const int joiner = RowOf(Net + "30");
    ASSERT_LT(joiner, window->ListIP->count());
    EXPECT_TRUE(window->ListIP->item(joiner)->font().bold());

    Cache();
    Scan();  // the same LAN with the MAC at hand again: nobody is new
    EXPECT_EQ(BoldRows(), std::vector<bool>(static_cast<std::size_t>(window->ListIP->count()), false));

    const auto networks = known::ListNetworks(Folder().toStdString());
    ASSERT_TRUE(networks.Value);
    ASSERT_EQ(networks.Value->size(), 1u);
    EXPECT_EQ(networks.Value->front().Subnet, "192.168.1.0/24");
    EXPECT_EQ(networks.Value->front().Gateway, "00-1A-2B-00-00-01");
    EXPECT_EQ(networks.Value->front().GatewayAddress, Net + "1");
}

INSTANTIATE_TEST_SUITE_P(
    Memory, OneLan,
    ::testing::Values(IdentityCase{"SweepMacCached", true, GatewayMac::Cached, 1},
                      IdentityCase{"SweepMacNotCached", true, GatewayMac::NotCached, 1},
                      IdentityCase{"SweepGatewayListed", true, GatewayMac::GatewayListed, 1},
                      IdentityCase{"SweepMacCannotBeHad", true, GatewayMac::CannotBeHad, 1},
                      IdentityCase{"NeighbourhoodMacCached", false, GatewayMac::Cached, 0},
                      IdentityCase{"NeighbourhoodMacNotCached", false, GatewayMac::NotCached, 1},
                      IdentityCase{"NeighbourhoodGatewayListed", false, GatewayMac::GatewayListed, 1},
                      IdentityCase{"NeighbourhoodMacCannotBeHad", false, GatewayMac::CannotBeHad, 1}),
    [](const auto& info) { return std::string(info.param.Label); });

// The store answers from a thread of its own, maybe seconds later: the answer marks the rows of the scan that asked,
// and nothing once another scan has cleared them or the window has closed.
TEST_F(Memory, TheStoresLateAnswerMarksOnlyTheRowsOfTheScanThatAsked)
{
    Host(Net + "1", Router);
    Scan();  // the baseline
    os.KeepAsideWork = true;

    Host(Net + "30", Laptop, "portatil");
    Scan();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false}));  // not answered yet
    os.RunAsideWork();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, true}));

    // The printer joins; the next scan starts before the store has answered the one that found it first.
    Host(Net + "40", Printer, "impresora");
    Scan();
    Scan();
    os.RunAsideWork();
    ASSERT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "1", Net + "30", Net + "40"}));
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false, false}));
    // Its own answer: the printer was seen by the scan before.
    EXPECT_NE(HoverOf(2).find("Visto por última vez"), std::string::npos) << HoverOf(2);
    // Both scans were recorded, however late.
    const auto networks = known::ListNetworks(Folder().toStdString());
    ASSERT_TRUE(networks.Value);
    ASSERT_EQ(networks.Value->size(), 1u);
    EXPECT_EQ(networks.Value->front().Scans, 4);

    // Closed before the answer: the scan is recorded, the rows untouched.
    Host(Net + "50", {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x50});
    Scan();
    window->close();
    os.RunAsideWork();
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(known::ListNetworks(Folder().toStdString()).Value->front().Scans, 5);
}

TEST_F(Memory, RowsWithoutAMacAreKnownByNetworkAndAddress)
{
    window->opc_pc->setChecked(true);
    os.Servers = {u"alfa", u"beta"};
    os.ForwardNames["alfa"] = {192, 168, 1, 40};
    os.ForwardNames["beta"] = {192, 168, 1, 41};
    EchoOnly(Net + "40");
    Scan();
    EchoOnly(Net + "41");
    Scan();
    EXPECT_EQ(Rows(window->ListMAC), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(BoldRows(), (std::vector<bool>{false, true}));
}

// The memory's file may have been written by someone else: whatever length its texts have, the hover shows each
// cut, and a stored name reads as a row's does.
TEST(MemoryLines, EachStoredTextIsShownCutAndAsARowsNameReads)
{
    const std::string huge(1 << 20, 'x');
    const QString cut = QString(MaxHoverName - 1, u'x') + QChar(0x2026);
    struct Case {
        const char* what;
        known::Memory memory;
        QString lines;
    };
    const Case cases[] = {
        {"a name of a million bytes", {.FirstSeen = "2026-03-14T11:00:00", .Before = {{"192.168.1.20", huge}}},
         QStringLiteral(u"Visto por primera vez: 14/03/2026 11:00\nAntes: 192.168.1.20 «") + cut + u'»'},
        {"an address of a million bytes", {.FirstSeen = "2026-03-14T11:00:00", .Before = {{huge, ""}}},
         QStringLiteral(u"Visto por primera vez: 14/03/2026 11:00\nAntes: ") + cut},
        {"times that are no times", {.FirstSeen = huge, .LastSeen = "x\ny"},
         QStringLiteral(u"Visto por primera vez: ") + cut + QStringLiteral(u"\nVisto por última vez: x\uFFFDy")},
        {"a blank after an earlier name",
         {.FirstSeen = "2026-03-14T11:00:00", .Before = {{"192.168.1.20", "impresora\xC2\xA0"}}},
         QStringLiteral(u"Visto por primera vez: 14/03/2026 11:00\nAntes: 192.168.1.20 «impresora\u2423»")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryLines(c.memory), c.lines) << c.what;
}

TEST_F(Memory, WithoutADataFolderNothingIsKept)
{
    os.DataFolderPath.clear();
    Host(Net + "1", Router);
    Scan();
    EXPECT_EQ(HoverOf(0).find("Visto"), std::string::npos);
    EXPECT_TRUE(os.CallsStartingWith("default route").empty());  // not even the route is read
}

// A store that fails in each way, or that someone else made: the window shows exactly what it shows without one or,
// where the file is moved aside for the user, with a new one; one log line tells each.
enum class Failure {
    NoFolder,
    Locked,
    Full,
    NotADatabase,
    Damaged,
    EndlessTrigger,
    FillingTrigger,
    ViewForTable,
    HugeName,
    FolderAtAsideName
};

void PrintTo(Failure failure, std::ostream* out)
{
    const char* names[] = {"NoFolder",       "Locked",       "Full",     "NotADatabase", "Damaged",
                           "EndlessTrigger", "FillingTrigger", "ViewForTable", "HugeName", "FolderAtAsideName"};
    *out << names[static_cast<int>(failure)];
}

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FailingStore : public Memory, public ::testing::WithParamInterface<Failure> {
protected:
    // A store of one earlier scan of another network, so the file is a real one with pages to damage.
    void WriteStore()
    {
        std::vector<known::Sighting> rows;
        for (int i = 1; i < 200; ++i)
            rows.push_back({"02-00-00-00-00-" + std::to_string(10 + i % 90), "10.0.0." + std::to_string(i),
                            "equipo" + std::to_string(i), 1});
        const std::string when = "2026-01-01T00:00:00";
        ASSERT_TRUE(known::RememberScan(Folder().toStdString(), {"10.0.0.0/24", "10.0.0.1"},
                                        {known::ScanMode::Sweep, when, when, false}, rows)
                        .Memories);
    }
    // The store written, then changed as someone else would change it.
    void Craft(const std::string& sql)
    {
        WriteStore();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    static void Overwrite(const std::filesystem::path& file, std::streamoff at, std::size_t size)
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(at);
        out << std::string(size, '\x5A');
    }
    // Two scans: the router, then the router and the laptop.
    std::vector<Seen> TwoScans()
    {
        std::vector<Seen> seen;
        Host(Net + "1", Router);
        Scan();
        seen.push_back(Look());
        Host(Net + "30", Laptop, "portatil");
        Scan();
        seen.push_back(Look());
        os.Echoes.erase(Net + "30");
        return seen;
    }
};

TEST_P(FailingStore, ChangesNothingTheUserSeesAndSaysWhy)
{
    const auto start = os.NowMs;
    os.DataFolderPath.clear();
    const std::vector<Seen> withoutStore = TwoScans();
    // What a new memory shows, at the same times: where a file was moved aside, a new one starts.
    os.NowMs = start;
    os.DataFolderPath = dir.path() + QStringLiteral("/new");
    const std::vector<Seen> withNewStore = TwoScans();
    os.NowMs = start;
    const auto messageCount = os.Messages.size();

    os.DataFolderPath = Folder();
    std::filesystem::create_directories(Folder().toStdString());
    sqlite3* holder = nullptr;
    std::string aside = "equipos.sqlite.corrupto";
    switch (GetParam()) {
    case Failure::NoFolder:
        // A file where the folder should be: nothing can be made there.
        std::filesystem::remove_all(Folder().toStdString());
        std::ofstream(Folder().toStdString()) << "not a folder";
        break;
    case Failure::Locked:
        WriteStore();
        // Another running program in the middle of its write.
        ASSERT_EQ(sqlite3_open(File().string().c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        window->KnownDevicesBusyWaitMs = 20;  // the wait is real time: the holder never lets go here
        break;
    case Failure::Full: window->KnownDevicesMaxBytes = 4096; break;
    case Failure::NotADatabase: std::ofstream(File()) << std::string(8192, 'x'); break;
    case Failure::Damaged:
        WriteStore();
        Overwrite(File(), 4096, 4096);  // the whole of the second page
        break;
    case Failure::EndlessTrigger:
        Craft("CREATE TRIGGER endless AFTER INSERT ON sightings BEGIN "
              "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); "
              "END");
        break;
    case Failure::FillingTrigger:
        Craft("CREATE TABLE filler(x); CREATE TRIGGER filling AFTER INSERT ON sightings BEGIN "
              "INSERT INTO filler SELECT randomblob(1000) FROM "
              "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) SELECT x FROM c); END");
        break;
    case Failure::ViewForTable:
        Craft("DROP TABLE own_names; CREATE VIEW own_names(mac, name) AS SELECT mac, 'x' FROM devices");
        break;
    case Failure::HugeName:
        // The router's past holds a name of 1 MiB.
        Craft("UPDATE devices SET mac = '00-1A-2B-00-00-01' WHERE id = 1; "
              "UPDATE sightings SET name = '" + std::string(1024 * 1024, 'n') + "' WHERE device = 1");
        break;
    case Failure::FolderAtAsideName:
        std::ofstream(File()) << std::string(8192, 'x');
        std::filesystem::create_directories(File().string() + ".corrupto");
        aside = "equipos.sqlite.corrupto-2";
        break;
    }
    const std::string crafted = Bytes(File());

    const auto logged = os.Logged.size();
    const std::vector<Seen> seen = TwoScans();
    if (holder) {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }

    EXPECT_EQ(os.Messages.size(), messageCount);
    const std::vector<std::string> log(os.Logged.begin() + static_cast<std::ptrdiff_t>(logged), os.Logged.end());
    const bool movedAside = GetParam() != Failure::NoFolder && GetParam() != Failure::Locked &&
                            GetParam() != Failure::Full;
    if (!movedAside) {
        EXPECT_EQ(seen, withoutStore);
        // Never off silently: one line for each scan the memory missed.
        const std::string why = GetParam() == Failure::NoFolder
                                    ? "No se pudo abrir la memoria de equipos: no se ha usado esta vez"
                                : GetParam() == Failure::Locked
                                    ? "La memoria de equipos estaba ocupada por otro programa: no se ha usado esta vez"
                                    : "La memoria de equipos está llena (el disco o su tamaño máximo): no se ha usado "
                                      "esta vez";
        EXPECT_EQ(log, (std::vector<std::string>{why, why}));
        return;
    }
    // The file is put aside for the user with one line in the log, and a new memory starts with this scan.
    EXPECT_EQ(seen, withNewStore);
    EXPECT_EQ(log, std::vector<std::string>{"La memoria de equipos estaba dañada: se apartó como " + aside +
                                            " y se empezó una nueva"});
    EXPECT_TRUE(Bytes(File().parent_path() / aside) == crafted);
}

INSTANTIATE_TEST_SUITE_P(Memory, FailingStore,
                         ::testing::Values(Failure::NoFolder, Failure::Locked, Failure::Full, Failure::NotADatabase,
                                           Failure::Damaged, Failure::EndlessTrigger, Failure::FillingTrigger,
                                           Failure::ViewForTable, Failure::HugeName, Failure::FolderAtAsideName));

}  // namespace
