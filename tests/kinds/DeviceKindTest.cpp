// What the kind table makes of a host's evidence.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kinds/DeviceKind.h"
#include "kinds/KindTable.h"

using namespace kinds;

namespace {

// These serve both as evidence values and as the expected Because, so a match is compared on the
// full string, namespace included.
const std::string Print = "{http://schemas.microsoft.com/windows/2006/08/wdp/print}PrintDeviceType";
const std::string Pub = "{http://schemas.microsoft.com/windows/2006/08/wdp/pub}Computer";

// Label names the generated test and its printout. Said is the evidence handed to KindOf, and Kind
// is the expected kind text.
struct Case {
    const char* Label;
    std::vector<Evidence> Said;
    std::string_view Kind;
    std::string Because;  // the deciding evidence's value; empty when none
};

// Lets gtest print a failing parameter by its label instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.Label;
}

class Kinds : public ::testing::TestWithParam<Case> {};

}  // namespace

// KindOf returns the chosen kind and, when evidence decided it, a pointer to that evidence. A
// missing Because is compared as an empty string.
TEST_P(Kinds, TheStrongestSignalDecidesAndTiesStayUnknown)
{
    const Case& c = GetParam();
    const DeviceKind kind = KindOf(c.Said);
    EXPECT_EQ(kind.Kind, c.Kind);
    EXPECT_EQ(kind.Because ? kind.Because->Value : std::string(), c.Because);
}

// The last argument names each instance by Label, so labels must be unique and be valid test
// names.
INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(
        // Each signal alone.
        Case{"Ipp", {{Signal::DnsSdService, "_ipp._tcp"}}, Printer, "_ipp._tcp"},
        Case{"Googlecast", {{Signal::DnsSdService, "_googlecast._tcp"}}, TvOrPlayer, "_googlecast._tcp"},
        Case{"HomeKit", {{Signal::DnsSdService, "_hap._tcp"}}, HomeAutomation, "_hap._tcp"},
        Case{"AirplayModel", {{Signal::DnsSdTxtKey, "_airplay._tcp model"}}, TvOrPlayer, "_airplay._tcp model"},
        Case{"WsdPrinter", {{Signal::WsdType, Print}}, Printer, Print},
        Case{"WsdComputer", {{Signal::WsdType, Pub}}, Computer, Pub},
        Case{"DomainController", {{Signal::NetbiosSuffix, "1C"}}, NasOrServer, "1C"},
        Case{"UpnpGateway", {{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:InternetGatewayDevice"}}, Router,
             "urn:schemas-upnp-org:device:InternetGatewayDevice"},
        Case{"UpnpRenderer", {{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:MediaRenderer"}}, TvOrPlayer,
             "urn:schemas-upnp-org:device:MediaRenderer"},
        Case{"Gateway", {{Signal::Gateway, ""}}, Router, ""},
        // Signals that disagree: the stronger decides, whatever the order; equals leave it unknown.
        Case{"MultifunctionPrinter", {{Signal::DnsSdService, "_uscan._tcp"}, {Signal::DnsSdService, "_ipp._tcp"}},
             Printer, "_ipp._tcp"},
        Case{"GatewayThatRendersMedia",
             {{Signal::SsdpDeviceType, "urn:schemas-upnp-org:device:MediaRenderer"}, {Signal::Gateway, ""}}, Router,
             ""},
        Case{"ComputerThatShares", {{Signal::WsdType, Pub}, {Signal::DnsSdService, "_smb._tcp"}}, Computer, Pub},
        Case{"TieBetweenKinds",
             {{Signal::DnsSdService, "_googlecast._tcp"}, {Signal::DnsSdService, "_hap._tcp"}}, Unknown, ""},
        Case{"TieBrokenByAStrongerOne",
             {{Signal::DnsSdService, "_googlecast._tcp"}, {Signal::DnsSdService, "_hap._tcp"},
              {Signal::DnsSdService, "_ipp._tcp"}},
             Printer, "_ipp._tcp"},
        Case{"SameKindTwiceIsNoTie",
             {{Signal::DnsSdService, "_ipp._tcp"}, {Signal::WsdType, Print}}, Printer, "_ipp._tcp"},
        // Weak or unknown evidence says nothing.
        Case{"Nothing", {}, Unknown, ""},
        Case{"OnlyFileSharing", {{Signal::DnsSdService, "_smb._tcp"}, {Signal::NetbiosSuffix, "20"}}, Unknown, ""},
        Case{"UnknownService", {{Signal::DnsSdService, "_ssh._tcp"}}, Unknown, ""},
        Case{"ValueOfAnotherSignal", {{Signal::NetbiosSuffix, "_ipp._tcp"}}, Unknown, ""},
        Case{"CaseMatters", {{Signal::DnsSdService, "_IPP._tcp"}}, Unknown, ""}),
    [](const auto& info) { return std::string(info.param.Label); });

// The second argument, the user's kind, replaces whatever the evidence says, even a printer
// service or no evidence at all. Because stays empty since no evidence decided.
TEST(Kinds, TheUsersKindWins)
{
    EXPECT_EQ(KindOf({{Signal::DnsSdService, "_ipp._tcp"}}, std::string_view("NAS o servidor")).Kind,
              "NAS o servidor");
    EXPECT_EQ(KindOf({}, std::string_view("cámara")).Kind, "cámara");
    EXPECT_FALSE(KindOf({{Signal::Gateway, ""}}, std::string_view("router")).Because);
}

// Checks every row of KindTable: its device must be one of the eleven kinds listed, its strength
// must lie between 2 and 4 inclusive, and no signal and value pair may appear twice.
TEST(Kinds, EveryRowIsOneOfTheKindsOnceAtAStrengthThatDecides)
{
    const std::set<std::string_view> kinds = {Router, AccessPoint, Computer, PhoneOrTablet, Printer, Scanner,
                                              TvOrPlayer, Speaker, Camera, NasOrServer, HomeAutomation};
    std::set<std::pair<int, std::string_view>> seen;
    for (const KindRow& row : KindTable()) {
        EXPECT_TRUE(kinds.count(row.Device)) << row.Value;
        EXPECT_GE(row.Strength, 2) << row.Value;
        EXPECT_LE(row.Strength, 4) << row.Value;
        // insert returns false as .second when the pair is already in the set, which marks a
        // duplicate row.
        EXPECT_TRUE(seen.insert({static_cast<int>(row.Kind), row.Value}).second) << "twice: " << row.Value;
    }
}
