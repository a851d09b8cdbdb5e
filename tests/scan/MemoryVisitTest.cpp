// What the memory is told of the hosts a scan found: each keyed by its MAC, and a name only where a service gave one.
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "platform/net/InetAddr.h"
#include "scan/MemoryVisit.h"
#include "scan/ScanNetwork.h"

namespace {

using platform::NameSource;

struct SightingCase {
    const char* Label;
    scan::FoundHost Host;
    known::Sighting Expected;
};

void PrintTo(const SightingCase& c, std::ostream* out)
{
    *out << c.Label;
}

class Sightings : public ::testing::TestWithParam<SightingCase> {};

TEST_P(Sightings, KeepWhatTheMemoryKeysAndNames)
{
    const auto rows = scan::SightingsOf({GetParam().Host});
    ASSERT_EQ(rows.size(), 1u);
    const known::Sighting& row = rows.front();
    const known::Sighting& expected = GetParam().Expected;
    EXPECT_EQ(row.Mac, expected.Mac);
    EXPECT_EQ(row.Address, expected.Address);
    EXPECT_EQ(row.Name, expected.Name);
    EXPECT_EQ(row.Source, expected.Source);
    EXPECT_EQ(row.Echo, expected.Echo);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, Sightings,
    ::testing::Values(
        // "Router/AP" is what the lists show for no name: the memory keeps names a service gave.
        SightingCase{"Unnamed", {"Router/AP", NameSource::None, "192.168.1.1", "00-1A-2B-00-00-01", true},
                     {"00-1A-2B-00-00-01", "192.168.1.1", "", 0}},
        SightingCase{"NamedRouterAp", {"Router/AP", NameSource::Mdns, "192.168.1.2", "00-1a-2b-00-00-02", true},
                     {"00-1A-2B-00-00-02", "192.168.1.2", "Router/AP", static_cast<int>(NameSource::Mdns)}},
        SightingCase{"ColonMac", {"nas", NameSource::Netbios, "192.168.1.3", "00:1a:2b:00:00:03", true},
                     {"00-1A-2B-00-00-03", "192.168.1.3", "nas", static_cast<int>(NameSource::Netbios)}},
        SightingCase{"MacError", {"alpha", NameSource::DnsSdBrowse, "192.168.1.4", "MAC Error", true},
                     {"", "192.168.1.4", "alpha", static_cast<int>(NameSource::DnsSdBrowse)}},
        SightingCase{"NoMac", {"beta", NameSource::WsDiscovery, "192.168.1.5", "", true},
                     {"", "192.168.1.5", "beta", static_cast<int>(NameSource::WsDiscovery)}},
        SightingCase{"WithoutEcho", {"Router/AP", NameSource::None, "192.168.1.6", "00-1A-2B-00-00-06", false},
                     {"00-1A-2B-00-00-06", "192.168.1.6", "", 0, false}}),
    [](const auto& info) { return std::string(info.param.Label); });

// A scan that found nobody, not even the router, most often found no network: recorded, it would tell every device
// of the network gone. Neither the window's visit nor the command line's touches the store for it, and the window's
// sends the gateway no echo to find the network; the same scan with one host is recorded by both.
TEST(MemoryVisit, AScanThatFoundNobodyIsNotRecorded)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    platform::FakePlatform os;
    os.DataFolderPath = home.filePath(QStringLiteral("datos"));
    // A router whose MAC nothing has told yet: finding the network would ask it with an echo.
    os.Route = platform::LanGateway{platform::net::InetAddr("192.168.1.7"), platform::net::InetAddr("192.168.1.1"),
                                    std::nullopt};
    scan::ScanResult result;
    result.Local = QStringLiteral("192.168.1.7");
    const scan::ScanNetwork walked{{"192.168.1.0/24", "00-1A-2B-00-00-01", "192.168.1.1"}, QStringLiteral("Ethernet")};

    EXPECT_FALSE(scan::EntryOf(os, result));
    EXPECT_FALSE(scan::RememberScan(os, result, walked, known::KnownDevices::DefaultMaxBytes));
    EXPECT_TRUE(os.CallsStartingWith("echo").empty());
    EXPECT_FALSE(QDir(os.DataFolderPath).exists());

    result.Hosts.push_back({"nas", NameSource::Netbios, "192.168.1.3", "00-1A-2B-00-00-03", true});
    const auto remembered = scan::RememberScan(os, result, walked, known::KnownDevices::DefaultMaxBytes);
    ASSERT_TRUE(remembered);
    EXPECT_TRUE(remembered->Memories);
    EXPECT_TRUE(QDir(os.DataFolderPath).exists());
}

}  // namespace

namespace {

// The network a sweep walked is keyed by the gateway of the adapter it walked: a default route that moved to another
// adapter during the sweep (a laptop's Wi-Fi coming up beside its cable) names another LAN's router.
TEST(WalkedNetwork, TheGatewayIsTheWalkedAdaptersOnly)
{
    const auto ip = [](const char* dotted) { return platform::net::InetAddr(dotted); };
    const std::array<std::uint8_t, 6> wired{0x00, 0x1A, 0x2B, 0x00, 0x00, 0x01}, wireless{0x02, 0, 0, 0, 0, 0x99};
    const struct {
        const char* What;
        std::optional<platform::LanGateway> Route;
        std::string Gateway;
        std::string GatewayAddress;
    } cases[] = {
        {"the route leaves by the adapter walked", platform::LanGateway{ip("192.168.1.7"), ip("192.168.1.1"), wired},
         "00-1A-2B-00-00-01", "192.168.1.1"},
        {"the route moved to another adapter", platform::LanGateway{ip("10.0.0.5"), ip("10.0.0.1"), wireless}, "",
         ""},
        {"the route moved, no MAC at hand", platform::LanGateway{ip("10.0.0.5"), ip("10.0.0.1"), std::nullopt}, "",
         ""},
        {"no route at all", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        platform::FakePlatform os;
        os.Route = c.Route;
        scan::ScanResult result;
        result.Mode = scan::ScanMode::Sweep;
        result.Local = QStringLiteral("192.168.1.7");
        result.Echoed = {QStringLiteral("192.168.1.1"), QStringLiteral("192.168.1.7")};
        result.Hosts = {{QStringLiteral("Router/AP"), NameSource::None, QStringLiteral("192.168.1.1"),
                         QStringLiteral("00-1A-2B-00-00-01"), true}};
        const auto walked = scan::WalkedNetwork(os, result);
        ASSERT_TRUE(walked);
        EXPECT_EQ(walked->Network.Subnet, "192.168.1.0/24");
        EXPECT_EQ(walked->Network.Gateway, c.Gateway);
        EXPECT_EQ(walked->Network.GatewayAddress, c.GatewayAddress);
        EXPECT_TRUE(os.CallsStartingWith("echo").empty());
    }
}

}  // namespace
