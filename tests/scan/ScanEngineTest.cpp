// The scan engine as a driver without a window sees it: progress, rows and the end through its sink, a stop that
// ends the scan as the stop button does, and a driver that goes away mid-scan hearing nothing more.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lnrc/lnrc.h"
#include "platform/fake/FakePlatform.h"
#include "scan/Neighbourhood.h"
#include "scan/ScanRun.h"
#include "scan/Sweep.h"

namespace {

using platform::NameSource;
using scan::ScanMode;

// What a driver without a window hears, each call as one line.
class Heard : public scan::ScanSink {
public:
    std::vector<std::string> Lines;
    std::optional<scan::ScanResult> Result;
    std::function<void(int step)> OnProbing;  // runs as a step is announced, before its pause
    bool IsGone = false;

    bool Gone() override { return IsGone; }
    void Walking(const QString& local) override { Lines.push_back("walk " + local.toStdString()); }
    void Probing(const QString& address, int step, int steps) override
    {
        Lines.push_back("probe " + address.toStdString() + " " + std::to_string(step) + "/" + std::to_string(steps));
        if (OnProbing)
            OnProbing(step);
    }
    void Found(const scan::FoundHost& host) override
    {
        Lines.push_back("found " + host.Name.toStdString() + " " + host.Address.toStdString() + " " +
                        host.Mac.toStdString() + (host.Echo ? "" : " sin eco"));
    }
    void EchoRefused() override { Lines.push_back("refused"); }
    void Ended(const scan::ScanResult& result) override
    {
        Lines.push_back(result.Stopped ? "stopped" : "ended");
        Result = result;
    }

    std::vector<std::string> Starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : Lines)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
};

class Engine : public ::testing::Test {
protected:
    Engine()
    {
        lnrc::Closing = false;
        os.SilentEcho.CostMs = 0;
        os.Env["COMPUTERNAME"] = "scanner";
        os.ForwardNames["scanner"] = {192, 168, 1, 7};
        Host("192.168.1.1", {0x00, 0x1A, 0x2B, 0, 0, 0x01});
        Host("192.168.1.7", {0x00, 0x1A, 0x2B, 0, 0, 0x07}, "scanner.lan");
        os.Echoes["192.168.1.20"] = {1, platform::EchoSuccess, 0};  // answers, but has no MAC address
        os.Servers = {u"alpha", u"beta", u"gamma"};                  // beta does not resolve
        os.ForwardNames["alpha"] = {192, 168, 1, 7};
        os.ForwardNames["gamma"] = {192, 168, 1, 20};
    }

    void Host(const std::string& dotted, std::vector<std::uint8_t> mac, const std::string& name = {})
    {
        os.AddHost(dotted, std::move(mac), name);
        os.Echoes[dotted].CostMs = 0;
    }

    void Run(ScanMode mode)
    {
        if (mode == ScanMode::Sweep) {
            scan::Sweep({os, sink, stop, reply});
        } else {
            scan::PlainNameList names;
            scan::Neighbourhood({os, sink, stop, reply}, names);
        }
    }

    std::vector<std::string> Echoes() const
    {
        std::vector<std::string> out;
        for (const auto& call : os.CallsStartingWith("echo "))
            out.push_back(call.substr(5));
        return out;
    }

    platform::FakePlatform os;
    Heard sink;
    bool stop = false;
    modIP::EchoReply reply{};
};

TEST_F(Engine, TheSweepTellsItsRangeEachAddressOfTheTwoHundredFiftyFiveItsHostsAndItsEnd)
{
    Run(ScanMode::Sweep);

    ASSERT_EQ(sink.Lines.front(), "walk 192.168.1.7");
    const auto probes = sink.Starting("probe ");
    ASSERT_EQ(probes.size(), 255u);
    EXPECT_EQ(probes.front(), "probe 192.168.1.1 1/255");
    EXPECT_EQ(probes.back(), "probe 192.168.1.255 255/255");
    // Each host comes right after its own address, with the name a lookup gave it or "Router/AP".
    EXPECT_EQ(sink.Lines[2], "found Router/AP 192.168.1.1 00-1A-2B-00-00-01");
    EXPECT_EQ(sink.Starting("found "), (std::vector<std::string>{"found Router/AP 192.168.1.1 00-1A-2B-00-00-01",
                                                                 "found scanner.lan 192.168.1.7 00-1A-2B-00-00-07"}));
    EXPECT_EQ(sink.Lines.back(), "ended");

    ASSERT_TRUE(sink.Result);
    EXPECT_EQ(sink.Result->Mode, ScanMode::Sweep);
    EXPECT_FALSE(sink.Result->Stopped);
    EXPECT_EQ(sink.Result->Local, "192.168.1.7");
    ASSERT_EQ(sink.Result->Hosts.size(), 2u);
    EXPECT_EQ(sink.Result->Hosts[0].Source, NameSource::None);
    EXPECT_EQ(sink.Result->Hosts[1].Source, NameSource::HostsOrDns);
    // The same pace as the window's sweep: a 50 ms pause before each address.
    EXPECT_EQ(sink.Result->Started, os.Epoch);
    EXPECT_EQ(sink.Result->Ended, os.Now());
    EXPECT_EQ(os.NowMs, 255 * 50);
}

TEST_F(Engine, TheNeighbourhoodTellsEachNameWithItsAddressItsHostsAndItsEnd)
{
    Run(ScanMode::Neighbourhood);

    EXPECT_EQ(sink.Lines, (std::vector<std::string>{
                              "probe 192.168.1.7 1/3", "found alpha 192.168.1.7 00-1A-2B-00-00-07",
                              "probe  2/3",  // no address: nothing is sent
                              "probe 192.168.1.20 3/3", "found gamma 192.168.1.20 ", "ended"}));
    EXPECT_EQ(Echoes(), (std::vector<std::string>{"192.168.1.7", "192.168.1.20"}));
    ASSERT_TRUE(sink.Result);
    EXPECT_EQ(sink.Result->Mode, ScanMode::Neighbourhood);
    EXPECT_EQ(sink.Result->Hosts.size(), 2u);
    EXPECT_EQ(sink.Result->Ended, os.Now());
    EXPECT_EQ(os.NowMs, 3 * 200);  // a 200 ms pause after each name's resolution
}

TEST_F(Engine, ASweepWithoutAnAddressToStartFromSendsNothingAndEnds)
{
    os.ForwardNames.clear();
    Run(ScanMode::Sweep);
    EXPECT_EQ(sink.Lines, std::vector<std::string>{"ended"});
    EXPECT_TRUE(Echoes().empty());
    EXPECT_EQ(sink.Result->Local, "");
}

struct EndCase {
    const char* Label;
    ScanMode Mode;
    int Step;                    // the step during whose pause the driver acts
    bool Leaves;                 // the driver goes away (the window closed) rather than stopping the scan
    std::vector<std::string> Echoes;
    std::vector<std::string> Last;  // the lines the driver heard last
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.Label;
}

class EngineEnd : public Engine, public ::testing::WithParamInterface<EndCase> {};

// A stop in the pause before a host still probes that host, then ends the scan as stopped, its hosts so far kept;
// a driver gone in that pause hears nothing more and nothing more is sent.
TEST_P(EngineEnd, AfterTheCurrentHost)
{
    const EndCase& c = GetParam();
    sink.OnProbing = [&](int step) {
        if (step != c.Step)
            return;
        if (c.Leaves)
            sink.IsGone = true;
        else
            stop = true;  // as Ctrl-C or the stop button sets it, during the pause
    };
    Run(c.Mode);

    EXPECT_EQ(Echoes(), c.Echoes);
    ASSERT_GE(sink.Lines.size(), c.Last.size());
    EXPECT_EQ(std::vector<std::string>(sink.Lines.end() - static_cast<std::ptrdiff_t>(c.Last.size()), sink.Lines.end()),
              c.Last);
    EXPECT_EQ(sink.Result.has_value(), !c.Leaves);
    if (sink.Result) {
        EXPECT_TRUE(sink.Result->Stopped);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, EngineEnd,
    ::testing::Values(
        EndCase{"SweepStopped", ScanMode::Sweep, 7, false,
                {"192.168.1.1", "192.168.1.2", "192.168.1.3", "192.168.1.4", "192.168.1.5", "192.168.1.6",
                 "192.168.1.7"},
                {"probe 192.168.1.7 7/255", "found scanner.lan 192.168.1.7 00-1A-2B-00-00-07", "stopped"}},
        EndCase{"SweepLeft", ScanMode::Sweep, 2, true, {"192.168.1.1"}, {"probe 192.168.1.2 2/255"}},
        EndCase{"NeighbourhoodStopped", ScanMode::Neighbourhood, 2, false, {"192.168.1.7"},
                {"probe  2/3", "stopped"}},
        EndCase{"NeighbourhoodLeft", ScanMode::Neighbourhood, 1, true, {}, {"probe 192.168.1.7 1/3"}}),
    [](const auto& info) { return std::string(info.param.Label); });

// What the neighbour table holds of a host silent to the echo before that echo, and what the host does about the
// ARP the echo makes the stack send.
enum class Entry { None, Cached, ConfirmedBefore, ConfirmedInScan };
enum class Arp { Answers, Silent, AnswersLate, SilentLate, AnswersTooLate };

struct SilentCase {
    const char* Label;
    ScanMode Mode;
    std::string Address;
    std::uint32_t Status;  // what the silent echo met
    Entry Before;
    Arp Host;
    std::vector<std::string> Found;
};

void PrintTo(const SilentCase& c, std::ostream* out)
{
    *out << c.Label;
}

class SilentHost : public Engine, public ::testing::WithParamInterface<SilentCase> {};

// A host whose firewall drops the echo still answers the ARP request the echo made: present when the table shows it
// confirmed during this scan, with no packet more (no MAC lookup, which could send one). An entry an earlier scan left
// is no evidence: a host that left keeps it for minutes, reachable for up to 45 s. A stale one the
// stack asks again only seconds after the echo, so the run waits for that answer, at the end if need be.
TEST_P(SilentHost, IsPresentWithoutEchoOnlyWhenItConfirmedDuringTheScan)
{
    const SilentCase& c = GetParam();
    const std::array<std::uint8_t, 6> mac{0x02, 0x11, 0x22, 0x33, 0x44, 0x30};
    os.Echoes[c.Address] = {0, c.Status, 0};
    os.Servers = {u"delta"};
    std::vector<std::uint8_t> bytes;
    for (const QString& octet : QString::fromStdString(c.Address).split(u'.'))
        bytes.push_back(static_cast<std::uint8_t>(octet.toUInt()));
    os.ForwardNames["delta"] = bytes;
    if (c.Before != Entry::None)
        os.Neighbours[c.Address] = mac;
    if (c.Before == Entry::ConfirmedBefore)
        os.Confirmed[c.Address] = -10000;  // ten seconds before the scan: reachable still
    if (c.Before == Entry::ConfirmedInScan)
        os.Confirmed[c.Address] = 10;  // by other traffic of this scan, before its echo
    switch (c.Host) {
    case Arp::Answers: os.ArpAnswers[c.Address] = mac; break;
    case Arp::Silent: break;
    case Arp::AnswersLate: os.Reasks[c.Address] = {5000, true}; break;
    case Arp::SilentLate: os.Reasks[c.Address] = {5000, false}; break;
    case Arp::AnswersTooLate: os.Reasks[c.Address] = {scan::ReconfirmMs + 500, true}; break;
    }

    Run(c.Mode);

    EXPECT_EQ(sink.Starting("found "), c.Found);
    EXPECT_TRUE(os.CallsStartingWith("arp " + c.Address).empty());
    ASSERT_TRUE(sink.Result);
    EXPECT_FALSE(sink.Result->Stopped);
    EXPECT_EQ(sink.Result->Hosts.size(), c.Found.size());
}

const std::string Router = "found Router/AP 192.168.1.1 00-1A-2B-00-00-01";
const std::string Scanner = "found scanner.lan 192.168.1.7 00-1A-2B-00-00-07";
const std::string Silent30 = "found Router/AP 192.168.1.30 02-11-22-33-44-30 sin eco";

INSTANTIATE_TEST_SUITE_P(
    Echoes, SilentHost,
    ::testing::Values(
        SilentCase{"SweepAnswersArp", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut, Entry::None,
                   Arp::Answers, {Router, Scanner, Silent30}},
        SilentCase{"SweepAbsent", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut, Entry::None, Arp::Silent,
                   {Router, Scanner}},
        // The host left; its entry from the last scan is still in the table.
        SilentCase{"SweepCachedLeaver", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut, Entry::Cached,
                   Arp::Silent, {Router, Scanner}},
        // Confirmed ten seconds before the echo, so the stack asks nothing: no word from the host in this scan.
        SilentCase{"SweepReachableBeforeTheEcho", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut,
                   Entry::ConfirmedBefore, Arp::Silent, {Router, Scanner}},
        // Confirmed after the scan began, before the echo: the stack asks nothing more, and needs not.
        SilentCase{"SweepReachableSinceTheScanBegan", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut,
                   Entry::ConfirmedInScan, Arp::Silent, {Router, Scanner, Silent30}},
        SilentCase{"SweepStaleAnswersTheStacksAsking", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut,
                   Entry::Cached, Arp::AnswersLate, {Router, Scanner, Silent30}},
        SilentCase{"SweepStaleLeaverGivenUp", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut,
                   Entry::Cached, Arp::SilentLate, {Router, Scanner}},
        SilentCase{"SweepStaleAnswerTooLate", ScanMode::Sweep, "192.168.1.30", platform::EchoTimedOut,
                   Entry::Cached, Arp::AnswersTooLate, {Router, Scanner}},
        // The sweep's last address: its end waits for the stack's asking.
        SilentCase{"SweepLastAddressAnswersLate", ScanMode::Sweep, "192.168.1.255", platform::EchoTimedOut,
                   Entry::Cached, Arp::AnswersLate,
                   {Router, Scanner, "found Router/AP 192.168.1.255 02-11-22-33-44-30 sin eco"}},
        // No echo went out, so nothing was asked: what the table holds is only what earlier traffic left there.
        SilentCase{"SweepWithoutPermission", ScanMode::Sweep, "192.168.1.30", platform::EchoNoPermission,
                   Entry::None, Arp::Answers, {Router, Scanner}},
        SilentCase{"NeighbourhoodAnswersArp", ScanMode::Neighbourhood, "192.168.1.30", platform::EchoTimedOut,
                   Entry::None, Arp::Answers, {"found delta 192.168.1.30 02-11-22-33-44-30 sin eco"}},
        SilentCase{"NeighbourhoodCachedLeaver", ScanMode::Neighbourhood, "192.168.1.30",
                   platform::EchoHostUnreachable, Entry::Cached, Arp::Silent, {}},
        SilentCase{"NeighbourhoodStaleAnswersTheStacksAsking", ScanMode::Neighbourhood, "192.168.1.30",
                   platform::EchoTimedOut, Entry::Cached, Arp::AnswersLate,
                   {"found delta 192.168.1.30 02-11-22-33-44-30 sin eco"}},
        SilentCase{"NeighbourhoodReachableBeforeTheEcho", ScanMode::Neighbourhood, "192.168.1.30",
                   platform::EchoTimedOut, Entry::ConfirmedBefore, Arp::Silent, {}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(Engine, ARefusedEchoIsToldOnceARunAfterAnEchoOfItsOwn)
{
    os.SilentEcho = {0, platform::EchoNoPermission, 0};
    os.Echoes.clear();
    for (ScanMode mode : {ScanMode::Neighbourhood, ScanMode::Sweep}) {
        sink.Lines.clear();
        Run(mode);
        EXPECT_EQ(sink.Starting("refused").size(), 1u);
    }
    // The first name found no address: its turn sends nothing, so the refusal the record still holds from the
    // last run is not told for it.
    sink.Lines.clear();
    os.Servers = {u"beta", u"alpha"};
    Run(ScanMode::Neighbourhood);
    EXPECT_EQ(sink.Lines, (std::vector<std::string>{"probe  1/2", "probe 192.168.1.7 2/2", "refused", "ended"}));
}

}  // namespace
