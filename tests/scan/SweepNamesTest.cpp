// The sweep's names for hosts the reverse chain leaves nameless: which of the neighbourhood browse's names may name a
// swept address, and how the sweep lists its hosts in order while that browse still runs beside it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lnrc/lnrc.h"
#include "platform/fake/FakePlatform.h"
#include "platform/net/InetAddr.h"
#include "scan/BrowsedHostName.h"
#include "scan/Pace.h"
#include "scan/Sweep.h"

namespace {

using platform::NameSource;
using platform::net::BrowsedName;

std::uint32_t At(const char* dotted)
{
    return platform::net::InetAddr(dotted);
}

// A name as the browse hands it on: announced from responder, found at address.
BrowsedName Announced(std::u16string name, const char* responder, const char* address, NameSource source,
                      bool confirmed = true, bool own = false)
{
    BrowsedName browsed;
    browsed.Name = std::move(name);
    browsed.Source = source;
    browsed.Responder = At(responder);
    if (address)
        browsed.Address = At(address);
    browsed.Confirmed = confirmed;
    browsed.Own = own;
    return browsed;
}

constexpr const char* Host = "192.168.1.20";
constexpr const char* Other = "192.168.1.66";

struct NameCase {
    const char* Label;
    std::vector<BrowsedName> Names;
    std::u16string Expected;  // empty: the browse names nothing at Host
    NameSource Source = NameSource::None;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.Label;
}

class BrowsedNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(BrowsedNames, NameAHostOnlyByWhatItAnnouncedItselfBestFirst)
{
    const NameCase& c = GetParam();
    const scan::BrowsedHostName found = scan::BrowsedNameOf(c.Names, At(Host));
    EXPECT_EQ(found.Name.toStdU16String(), c.Expected);
    EXPECT_EQ(found.Source, c.Expected.empty() ? NameSource::None : c.Source);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrowsedNames,
    ::testing::Values(
        NameCase{"NothingBrowsed", {}, u""},
        NameCase{"WsDiscoveryOwnName",
                 {Announced(u"PC-CONTABILIDAD", Host, Host, NameSource::WsDiscovery, true, true)},
                 u"PC-CONTABILIDAD", NameSource::WsDiscovery},
        NameCase{"DnsSdName", {Announced(u"impresora-sala", Host, Host, NameSource::DnsSdBrowse)}, u"impresora-sala",
                 NameSource::DnsSdBrowse},
        // Another sender writing a name with the host's address, and a name the host announced for an address of
        // someone else: neither names the host, whatever they vouch for.
        NameCase{"AnnouncedByAnotherSender",
                 {Announced(u"forged", Other, Host, NameSource::DnsSdBrowse, true, true)}, u""},
        NameCase{"FoundAtAnotherAddress", {Announced(u"elsewhere", Host, Other, NameSource::DnsSdBrowse)}, u""},
        NameCase{"NoAddressFound", {Announced(u"unreached", Host, nullptr, NameSource::WsDiscovery)}, u""},
        // Its own name above a name it confirmed, whatever the list's order; within one rank the list's first.
        NameCase{"OwnNameFirst",
                 {Announced(u"announced", Host, Host, NameSource::DnsSdBrowse, false),
                  Announced(u"confirmed", Host, Host, NameSource::DnsSdBrowse),
                  Announced(u"own", Host, Host, NameSource::WsDiscovery, true, true)},
                 u"own", NameSource::WsDiscovery},
        NameCase{"ConfirmedBeforeAnnounced",
                 {Announced(u"announced", Host, Host, NameSource::WsDiscovery, false),
                  Announced(u"confirmed-a", Host, Host, NameSource::DnsSdBrowse),
                  Announced(u"confirmed-b", Host, Host, NameSource::WsDiscovery)},
                 u"confirmed-a", NameSource::DnsSdBrowse},
        // An announcement the host never vouched for when asked at its own address may have come from anyone with
        // its source written in: it names nothing, from DNS-SD or WS-Discovery.
        NameCase{"OnlyAnnounced",
                 {Announced(u"announced", Host, Host, NameSource::DnsSdBrowse, false),
                  Announced(u"probed", Host, Host, NameSource::WsDiscovery, false)},
                 u""},
        // The rule for shown names: a name of blanks names nothing, and the next best name is taken; a line break
        // or a character that draws nothing is shown as a replacement mark, never as itself.
        NameCase{"NameOfBlanks",
                 {Announced(u" \u3000 ", Host, Host, NameSource::WsDiscovery, true, true),
                  Announced(u"second", Host, Host, NameSource::DnsSdBrowse)},
                 u"second", NameSource::DnsSdBrowse},
        NameCase{"HiddenCharactersInAName", {Announced(u"pc\nfal\u200Bso", Host, Host, NameSource::DnsSdBrowse)},
                 u"pc\uFFFDfal\uFFFDso", NameSource::DnsSdBrowse},
        // A UPnP device's description names a host nothing else names, and yields to any other name of it, whatever
        // comes first in the list; fetched from another address, it names nothing.
        NameCase{"SsdpOnly", {Announced(u"[TV] Salón", Host, Host, NameSource::Ssdp, false)}, u"[TV] Salón",
                 NameSource::Ssdp},
        NameCase{"SsdpYieldsToAConfirmedName",
                 {Announced(u"[TV] Salón", Host, Host, NameSource::Ssdp, true, true),
                  Announced(u"confirmed", Host, Host, NameSource::DnsSdBrowse, true)},
                 u"confirmed", NameSource::DnsSdBrowse},
        // An announcement nobody vouched for may be a forger's: the description fetched from the host names it.
        NameCase{"SsdpOverAnUnconfirmedAnnouncement",
                 {Announced(u"announced", Host, Host, NameSource::DnsSdBrowse, false),
                  Announced(u"[TV] Salón", Host, Host, NameSource::Ssdp, false)},
                 u"[TV] Salón", NameSource::Ssdp},
        NameCase{"SsdpFromAnotherAddress", {Announced(u"forged", Other, Host, NameSource::Ssdp, false)}, u""},
        NameCase{"SsdpNameOfBlanks", {Announced(u" \u00A0 ", Host, Host, NameSource::Ssdp, false)}, u""},
        NameCase{"SsdpNameWithALineBreak", {Announced(u"TV\r\nfalso", Host, Host, NameSource::Ssdp, false)},
                 u"TV\uFFFD\uFFFDfalso", NameSource::Ssdp}),
    [](const auto& info) { return std::string(info.param.Label); });

// What a driver without a window hears of the sweep's hosts and its end.
class Heard : public scan::ScanSink {
public:
    std::vector<std::string> Lines;  // "found NAME ADDRESS at MS", "stopped at MS", "ended at MS"
    std::function<void(int step)> OnProbing;
    bool IsGone = false;
    platform::FakePlatform* Os = nullptr;

    bool Gone() override { return IsGone; }
    void Probing(const QString&, int step, int) override
    {
        if (OnProbing)
            OnProbing(step);
    }
    void Found(const scan::FoundHost& host) override
    {
        Lines.push_back("found " + host.Name.toStdString() + " " + host.Address.toStdString() + " at " + When());
    }
    void Ended(const scan::ScanResult& result) override
    {
        Lines.push_back(std::string(result.Stopped ? "stopped" : "ended") + " at " + When());
    }

private:
    std::string When() const { return std::to_string(static_cast<int>(Os->NowMs)); }
};

struct OrderCase {
    const char* Label;
    double BrowseMs;  // when the browse's names are in, from its start
    int StopAt;       // the step in whose pause the driver stops the sweep; 0: none
    bool LeaveWhileWaiting;
    std::vector<std::string> Lines;
};

void PrintTo(const OrderCase& c, std::ostream* out)
{
    *out << c.Label;
}

class SweepOrder : public ::testing::TestWithParam<OrderCase> {
protected:
    SweepOrder()
    {
        lnrc::Closing = false;
        sink.Os = &os;
        os.SilentEcho.CostMs = 0;
        os.Env["COMPUTERNAME"] = "scanner";
        os.ForwardNames["scanner"] = {192, 168, 1, 7};
        for (const char* host : {"192.168.1.1", "192.168.1.3", "192.168.1.7"}) {
            os.AddHost(host, {0x00, 0x1A, 0x2B, 0, 0, 0x01}, std::string(host).ends_with(".7") ? "scanner.lan" : "");
            os.Echoes[host].CostMs = 0;
        }
        os.Browsed = {Announced(u"PC-CONTABILIDAD", "192.168.1.3", "192.168.1.3", NameSource::WsDiscovery, true, true)};
    }

    platform::FakePlatform os;
    Heard sink;
    bool stop = false;
    modIP::EchoReply reply{};
};

// A host the reverse chain leaves nameless waits for the browse, and the hosts after it wait behind it: the rows keep
// the sweep's order, the sweep its pace. Only a stop before the browse is in makes the end wait for it, through
// pauses and never past its bound.
TEST_P(SweepOrder, HostsWaitForTheBrowseInTheirOrder)
{
    const OrderCase& c = GetParam();
    os.BrowseMs = c.BrowseMs;
    sink.OnProbing = [&](int step) {
        if (step == c.StopAt)
            stop = true;
    };
    if (c.LeaveWhileWaiting)
        os.At(c.StopAt * 50 + 60, [&] { sink.IsGone = true; });

    scan::Sweep({os, sink, stop, reply});

    EXPECT_EQ(sink.Lines, c.Lines);
    EXPECT_EQ(os.CallsStartingWith("browse").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Browses, SweepOrder,
    ::testing::Values(
        OrderCase{"BrowseInAtOnce", 0, 0, false,
                  {"found Router/AP 192.168.1.1 at 50", "found PC-CONTABILIDAD 192.168.1.3 at 150",
                   "found scanner.lan 192.168.1.7 at 350", "ended at 12750"}},
        // In after the seventh address's probe: .1 waits from its probe on, and .3 and .7 with it.
        OrderCase{"BrowseInLate", 360, 0, false,
                  {"found Router/AP 192.168.1.1 at 400", "found PC-CONTABILIDAD 192.168.1.3 at 400",
                   "found scanner.lan 192.168.1.7 at 400", "ended at 12750"}},
        OrderCase{"StoppedBeforeTheBrowseIsIn", 360, 3, false,
                  {"found Router/AP 192.168.1.1 at 400", "found PC-CONTABILIDAD 192.168.1.3 at 400",
                   "stopped at 400"}},
        // A browse that never ends: the stopped sweep lists its hosts once its bound has passed, nameless.
        OrderCase{"BrowseNeverIn", 1e9, 3, false,
                  {"found Router/AP 192.168.1.1 at 3000", "found Router/AP 192.168.1.3 at 3000", "stopped at 3000"}},
        OrderCase{"DriverGoneWhileWaiting", 360, 3, true, {}}),
    [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
