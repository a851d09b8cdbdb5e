// The browse's decisions on wsdd's answers: whom it resolves, whom it fetches from, which names it keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/net/InetAddr.h"
#include "platform/net/WsdBrowser.h"
#include "tests/wsd/Captured.h"

using namespace platform::net;
using namespace wsd_test;

namespace {

const std::uint32_t WinBox = InetAddr("198.18.45.21");
const std::uint32_t Other = InetAddr("198.18.45.99");
const std::string Endpoint = "urn:uuid:11111111-2222-3333-4444-555555555521";

// wsdd's ResolveMatch for WinBox, relating to the resolve id the browser chose.
std::string ResolveMatchFor(const std::string& resolveId, const std::string& xaddr)
{
    std::string xml = Replaced(Captured("workgroup-resolvematches.xml"), ResolveId, resolveId);
    return Replaced(xml, "http://198.18.45.21:5357/11111111-2222-3333-4444-555555555521", xaddr);
}

std::string ProbeMatchWithEndpoint(const std::string& endpoint)
{
    return Replaced(Captured("workgroup-probematches.xml"), Endpoint, endpoint);
}

// A match that points at WinBox's own metadata port.
std::string WithXAddr(const std::string& endpoint, const std::string& path)
{
    return Replaced(ProbeMatchWithEndpoint(endpoint), "<wsd:MetadataVersion>",
                    "<wsd:XAddrs>http://198.18.45.21:5357/" + path + "</wsd:XAddrs><wsd:MetadataVersion>");
}

}  // namespace

TEST(WsdBrowser, ProbeMatchThenResolveThenFetchThenName)
{
    WsdBrowser browser(ProbeId);
    auto steps = browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2);
    ASSERT_EQ(steps.Resolves.size(), 1u);
    EXPECT_TRUE(steps.Fetches.empty());
    EXPECT_EQ(steps.Resolves[0].Endpoint, Endpoint);
    const std::string resolveId = steps.Resolves[0].MessageId;

    // SOAP-over-UDP repeats: the same match again asks nothing more.
    EXPECT_TRUE(browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2).Resolves.empty());
    // A ResolveMatch from another address, or to another resolve, is not believed.
    EXPECT_TRUE(browser.Take(ResolveMatchFor(resolveId, "http://198.18.45.99:5357/x"), Other, 2).Fetches.empty());
    EXPECT_TRUE(browser.Take(ResolveMatchFor("urn:uuid:other", "http://198.18.45.21:5357/x"), WinBox, 2)
                    .Fetches.empty());

    steps = browser.Take(ResolveMatchFor(resolveId, "http://198.18.45.21:5357/abc"), WinBox, 2);
    ASSERT_EQ(steps.Fetches.size(), 1u);
    EXPECT_EQ(steps.Fetches[0].Responder, WinBox);
    EXPECT_EQ(steps.Fetches[0].Target.Port, 5357);
    EXPECT_EQ(steps.Fetches[0].Target.Path, "/abc");
    EXPECT_TRUE(browser.Names().empty());

    // The metadata must answer our Get.
    const WsdBrowser::Fetch fetch = steps.Fetches[0];
    WsdBrowser failed = browser;
    failed.Named(fetch, Captured("workgroup-getresponse.xml"), "urn:uuid:not-our-get");
    EXPECT_TRUE(failed.Names().empty());
    browser.Named(fetch, Captured("workgroup-getresponse.xml"), GetId);
    const auto names = browser.Names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Name, u"WinBox");
    EXPECT_EQ(names[0].Source, platform::NameSource::WsDiscovery);
    EXPECT_EQ(names[0].Address, WinBox);
    EXPECT_EQ(names[0].Interface, 2u);
}

TEST(WsdBrowser, XAddrsInTheMatchAreFetchedOnlyFromTheResponder)
{
    const std::string withXAddrs = Replaced(Captured("workgroup-probematches.xml"), "<wsd:MetadataVersion>",
                                            "<wsd:XAddrs>http://198.18.45.99:5357/aa http://198.18.45.21:5357/bb"
                                            "</wsd:XAddrs><wsd:MetadataVersion>");
    WsdBrowser browser(ProbeId);
    auto steps = browser.Take(withXAddrs, WinBox, 2);
    ASSERT_EQ(steps.Fetches.size(), 1u);
    EXPECT_EQ(steps.Fetches[0].Target.Path, "/bb");
    EXPECT_TRUE(steps.Resolves.empty());

    // Only addresses elsewhere: neither fetched nor resolved (the responder chose to point away).
    const std::string elsewhere = Replaced(withXAddrs, " http://198.18.45.21:5357/bb", "");
    WsdBrowser second(ProbeId);
    steps = second.Take(elsewhere, WinBox, 2);
    EXPECT_TRUE(steps.Fetches.empty());
    EXPECT_TRUE(steps.Resolves.empty());
}

TEST(WsdBrowser, IgnoresWhatDoesNotAnswerOurProbe)
{
    WsdBrowser browser("urn:uuid:our-probe");
    EXPECT_TRUE(browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2).Resolves.empty());  // wrong RelatesTo
    WsdBrowser printers(ProbeId);
    const std::string printer = Replaced(Captured("workgroup-probematches.xml"), "wsdp:Device pub:Computer", "wsdp:Device");
    EXPECT_TRUE(printers.Take(printer, WinBox, 2).Resolves.empty());
}

TEST(WsdBrowser, OneRespondersEndpointsAreCapped)
{
    // Endpoints matched without an address cost a Resolve each; endpoints it gives its own metadata address for
    // cost a fetch each, which the failures of the ones before hand on until its share is spent.
    WsdBrowser browser(ProbeId);
    std::size_t resolves = 0;
    std::vector<WsdBrowser::Fetch> fetches;
    for (int i = 0; i < 100; ++i) {
        resolves += browser.Take(ProbeMatchWithEndpoint("urn:uuid:flood-" + std::to_string(i)), WinBox, 2).Resolves.size();
        for (auto& fetch : browser.Take(WithXAddr("urn:uuid:fetch-" + std::to_string(i), "f"), WinBox, 2).Fetches)
            fetches.push_back(fetch);
    }
    EXPECT_EQ(resolves, WsdBrowser::MaxResolvesPerResponder);
    std::size_t fetched = 0;
    while (!fetches.empty()) {
        const auto failed = fetches.back();
        fetches.pop_back();
        ++fetched;
        for (auto& next : browser.Named(failed, std::nullopt, GetId))
            fetches.push_back(next);
    }
    EXPECT_EQ(fetched, WsdBrowser::MaxEndpointsPerResponder);
    // Another responder still gets its turn.
    EXPECT_EQ(browser.Take(Captured("workgroup-probematches.xml"), Other, 2).Resolves.size(), 1u);
}

TEST(WsdBrowser, EndpointsForgedWithAComputersSourceLeaveItsOwnEndpointItsPlace)
{
    // Address-less endpoints written with WinBox's source the moment each probe is heard, before wsdd's own match
    // and again after it (the probe goes out twice); wsdd answers its Resolve, and its name is fetched.
    for (const std::size_t forged : {std::size_t{17}, std::size_t{32}, WsdBrowser::MaxResolvesPerResponder - 1}) {
        WsdBrowser browser(ProbeId);
        const auto burst = [&] {
            for (std::size_t i = 0; i < forged; ++i)
                browser.Take(ProbeMatchWithEndpoint("urn:uuid:00000000-0000-0000-0000-" + std::to_string(i)), WinBox,
                             2);
        };
        burst();
        const auto real = browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2);
        burst();
        ASSERT_EQ(real.Resolves.size(), 1u) << forged;
        const auto fetch = browser.Take(ResolveMatchFor(real.Resolves[0].MessageId, "http://198.18.45.21:5357/abc"),
                                        WinBox, 2);
        ASSERT_EQ(fetch.Fetches.size(), 1u) << forged;
        browser.Named(fetch.Fetches[0], Captured("workgroup-getresponse.xml"), GetId);
        ASSERT_EQ(browser.Names().size(), 1u) << forged;
        EXPECT_EQ(browser.Names()[0].Name, u"WinBox") << forged;
    }
}

TEST(WsdBrowser, AFullBrowseTakesTheLatestEndpointOfTheRichestResponderAndStaysAtItsCap)
{
    // 128 endpoints with metadata addresses: WinBox's five, then 41 responders' three each.
    WsdBrowser browser(ProbeId);
    std::vector<WsdBrowser::Fetch> winBox;
    for (int i = 0; i < 5; ++i)
        for (auto& fetch : browser.Take(WithXAddr("urn:uuid:win-" + std::to_string(i), "a" + std::to_string(i)),
                                        WinBox, 2).Fetches)
            winBox.push_back(fetch);
    ASSERT_EQ(winBox.size(), WsdBrowser::MaxFetchesPerResponder);  // the fifth waits for a place
    for (std::uint32_t host = 0; host < 41; ++host) {
        const std::uint32_t address = NetworkOrder(0xC6122D00u + 100 + host);
        for (int i = 0; i < 3; ++i) {
            const std::string path = "b" + std::to_string(i);
            browser.Take(Replaced(WithXAddr("urn:uuid:h-" + std::to_string(i), path), "198.18.45.21",
                                  DottedText(address)),
                         address, 2);
        }
    }
    // A newcomer: WinBox, which has most, gives up its fifth (the latest) and keeps its first.
    EXPECT_EQ(browser.Take(Replaced(WithXAddr("urn:uuid:late", "c"), "198.18.45.21", "198.18.45.99"), Other, 2)
                  .Fetches.size(),
              1u);
    EXPECT_TRUE(browser.Named(winBox[1], std::nullopt, GetId).empty());  // no fifth to hand the place to
    browser.Named(winBox[0], Captured("workgroup-getresponse.xml"), GetId);
    const auto names = browser.Names();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const BrowsedName& name) { return name.Responder == WinBox; }));
}

TEST(WsdBrowser, AHostClaimingAnotherHostsEndpointFirstGetsOnlyItsOwnEntry)
{
    // The twin answers at once; the real computer waits its random delay and comes second.
    WsdBrowser browser(ProbeId);
    const auto twin = browser.Take(Captured("workgroup-probematches.xml"), Other, 2);
    ASSERT_EQ(twin.Resolves.size(), 1u);
    const auto real = browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2);
    ASSERT_EQ(real.Resolves.size(), 1u);
    // Each responder's ResolveMatch counts only for its own entry, and each is fetched from itself.
    const auto twinFetch = browser.Take(ResolveMatchFor(twin.Resolves[0].MessageId, "http://198.18.45.99:5357/ee"),
                                        Other, 2);
    EXPECT_TRUE(browser.Take(ResolveMatchFor(real.Resolves[0].MessageId, "http://198.18.45.99:5357/ee"), Other, 2)
                    .Fetches.empty());
    const auto realFetch = browser.Take(ResolveMatchFor(real.Resolves[0].MessageId, "http://198.18.45.21:5357/abc"),
                                        WinBox, 2);
    ASSERT_EQ(twinFetch.Fetches.size(), 1u);
    ASSERT_EQ(realFetch.Fetches.size(), 1u);
    EXPECT_EQ(realFetch.Fetches[0].Responder, WinBox);
    const std::string evil =
        Replaced(Captured("workgroup-getresponse.xml"), "<pub:Computer>WinBox", "<pub:Computer>EVIL-TWIN");
    browser.Named(twinFetch.Fetches[0], evil, GetId);
    browser.Named(realFetch.Fetches[0], Captured("workgroup-getresponse.xml"), GetId);
    std::vector<std::pair<std::u16string, std::uint32_t>> names;
    for (const auto& name : browser.Names())
        names.emplace_back(name.Name, *name.Address);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::pair<std::u16string, std::uint32_t>>{{u"EVIL-TWIN", Other}, {u"WinBox", WinBox}}));
}

TEST(WsdBrowser, ManyFloodingAddressesLeaveEveryResponderAnEndpoint)
{
    // Forged sources with endpoints of each kind fill the browse before the real computer answers.
    for (const bool withAddress : {false, true}) {
        WsdBrowser browser(ProbeId);
        const std::size_t sources = withAddress ? 32 : 64;
        const auto match = [&](const std::string& endpoint, std::uint32_t source) {
            const std::string xml = withAddress ? Replaced(WithXAddr(endpoint, "e"), "198.18.45.21", DottedText(source))
                                                : ProbeMatchWithEndpoint(endpoint);
            const auto steps = browser.Take(xml, source, 2);
            return steps.Resolves.size() + steps.Fetches.size();
        };
        for (std::uint32_t host = 0; host < sources; ++host)
            for (int i = 0; i < 4; ++i)
                match("urn:uuid:flood-" + std::to_string(i), NetworkOrder(0xC6122D00u + 100 + host));
        const auto real = browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2);
        ASSERT_EQ(real.Resolves.size(), 1u) << withAddress;
        EXPECT_EQ(real.Resolves[0].Endpoint, Endpoint);
        // A second new responder too; but one that already has its share gets no more.
        EXPECT_EQ(match("urn:uuid:late", Other), 1u) << withAddress;
        EXPECT_EQ(match("urn:uuid:flood-9", NetworkOrder(0xC6122D00u + 100)), 0u) << withAddress;
    }
}

TEST(WsdBrowser, EndpointsWithoutAMetadataAddressTakeNoFetchPlace)
{
    // Four endpoints without XAddrs written with WinBox's source at once, before wsdd's own match: all are
    // resolved, and only WinBox's own ResolveMatch makes a fetch.
    WsdBrowser browser(ProbeId);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(browser.Take(ProbeMatchWithEndpoint("urn:uuid:forged-" + std::to_string(i)), WinBox, 2).Resolves.size(),
                  1u);
    const auto real = browser.Take(Captured("workgroup-probematches.xml"), WinBox, 2);
    ASSERT_EQ(real.Resolves.size(), 1u);
    const auto fetch = browser.Take(ResolveMatchFor(real.Resolves[0].MessageId, "http://198.18.45.21:5357/abc"),
                                    WinBox, 2);
    ASSERT_EQ(fetch.Fetches.size(), 1u);
    browser.Named(fetch.Fetches[0], Captured("workgroup-getresponse.xml"), GetId);
    ASSERT_EQ(browser.Names().size(), 1u);
    EXPECT_EQ(browser.Names()[0].Name, u"WinBox");
    EXPECT_TRUE(browser.Names()[0].Confirmed);
}

TEST(WsdBrowser, AFetchThatGivesNoNameHandsItsPlaceOn)
{
    // Endpoints whose matches point at WinBox's own metadata port, written with its source before wsdd answers:
    // they take the fetch places, fail, and each failure starts the next waiting fetch, the real one among them.
    WsdBrowser browser(ProbeId);
    std::vector<WsdBrowser::Fetch> running;
    for (std::size_t i = 0; i < WsdBrowser::MaxFetchesPerResponder + 2; ++i)
        for (auto& fetch : browser.Take(WithXAddr("urn:uuid:forged-" + std::to_string(i), "f"), WinBox, 2).Fetches)
            running.push_back(fetch);
    EXPECT_EQ(running.size(), WsdBrowser::MaxFetchesPerResponder);
    EXPECT_TRUE(browser.Take(WithXAddr(Endpoint, "abc"), WinBox, 2).Fetches.empty());  // waits for a place
    std::vector<WsdBrowser::Fetch> next;
    while (!running.empty()) {
        const auto failed = running.back();
        running.pop_back();
        for (auto& fetch : browser.Named(failed, std::nullopt, GetId))
            next.push_back(fetch);
        // A second word on a finished fetch changes nothing.
        EXPECT_TRUE(browser.Named(failed, std::nullopt, GetId).empty());
    }
    ASSERT_EQ(next.size(), 3u);  // the two forged ones left, then the real one
    EXPECT_EQ(next.back().Endpoint, Endpoint);
    EXPECT_EQ(next.back().Target.Path, "/abc");
    browser.Named(next.back(), Captured("workgroup-getresponse.xml"), GetId);
    ASSERT_EQ(browser.Names().size(), 1u);
    EXPECT_EQ(browser.Names()[0].Name, u"WinBox");
}
