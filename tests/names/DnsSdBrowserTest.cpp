// The browse's decisions: which answers it believes, what it asks next, which names it ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "platform/net/DnsSdBrowser.h"
#include "platform/net/InetAddr.h"

using namespace platform::net;

namespace {

DnsRecord Ptr(const std::string& owner, const std::string& target)
{
    return {owner, DnsTypePtr, target, 0};
}

DnsRecord Srv(const std::string& owner, const std::string& target)
{
    return {owner, DnsTypeSrv, target, 0};
}

DnsMessage Answer(std::vector<DnsRecord> records)
{
    DnsMessage message;
    message.IsResponse = true;
    message.Records = std::move(records);
    return message;
}

const std::string Services = "_services._dns-sd._udp.local.";

std::vector<std::u16string> NamesAfter(const std::vector<std::string>& targets)
{
    DnsSdBrowser browser;
    browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}));
    std::vector<DnsRecord> records;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string instance = "host" + std::to_string(i) + "._workstation._tcp.local.";
        records.push_back(Ptr("_workstation._tcp.local.", instance));
        records.push_back(Srv(instance, targets[i]));
    }
    browser.Take(Answer(records));
    return browser.MachineNames();
}

}  // namespace

TEST(DnsSdBrowser, AsksForTypesThenInstancesThenTheirHosts)
{
    DnsSdBrowser browser;
    const auto first = DnsSdBrowser::FirstQuestions();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Name, Services);
    EXPECT_EQ(first[0].Type, DnsTypePtr);

    bool learnt = false;
    auto next = browser.Take(Answer({Ptr(Services, "_workstation._tcp.local."), Ptr(Services, "_HTTP._tcp.local."),
                                     Ptr(Services, "_http._tcp.local.")}),
                             &learnt);
    EXPECT_TRUE(learnt);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].Name, "_workstation._tcp.local.");
    EXPECT_EQ(next[1].Type, DnsTypePtr);

    // avahi answers a browse with the SRV alongside the PTR: nothing left to ask for that instance.
    next = browser.Take(Answer({Ptr("_workstation._tcp.local.", "alpha\\032[02:11]._workstation._tcp.local."),
                                Srv("alpha\\032[02:11]._workstation._tcp.local.", "alpha.local.")}));
    EXPECT_TRUE(next.empty());

    // A responder that sends the PTR alone gets asked for the SRV.
    next = browser.Take(Answer({Ptr("_http._tcp.local.", "Printer._http._tcp.local.")}));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].Name, "Printer._http._tcp.local.");
    EXPECT_EQ(next[0].Type, DnsTypeSrv);
    browser.Take(Answer({Srv("printer._HTTP._tcp.local.", "Printer-3.local.")}));

    // The same answers again teach nothing and ask nothing: no query storm from a repeating responder.
    next = browser.Take(Answer({Ptr(Services, "_workstation._tcp.local."),
                                Ptr("_http._tcp.local.", "Printer._http._tcp.local.")}),
                        &learnt);
    EXPECT_TRUE(next.empty());
    EXPECT_FALSE(learnt);

    EXPECT_EQ(browser.MachineNames(), (std::vector<std::u16string>{u"alpha", u"Printer-3"}));
}

TEST(DnsSdBrowser, IgnoresRecordsThatAnswerNothingItAsked)
{
    DnsSdBrowser browser;
    browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}));
    bool learnt = true;
    const auto next = browser.Take(Answer({
                                       Srv("stranger._workstation._tcp.local.", "stranger.local."),
                                       Ptr("_ssh._tcp.local.", "spoof._ssh._tcp.local."),
                                       Srv("spoof._ssh._tcp.local.", "spoof.local."),
                                       Ptr("other.local.", "x.local."),
                                   }),
                                   &learnt);
    EXPECT_TRUE(next.empty());
    EXPECT_FALSE(learnt);
    EXPECT_TRUE(browser.MachineNames().empty());
}

TEST(DnsSdBrowser, NamesAreUniqueSortedAndSafeWhateverTheOrder)
{
    const std::vector<std::string> targets = {"beta.local.",  "Alpha.local.", "BETA.local.",     ".",
                                              "gamma.local.", "beta.LOCAL.",  "bad\\013\\010name.local.",
                                              "a\\032b.local."};
    const std::vector<std::u16string> expected = {u"a b", u"Alpha", u"bad\uFFFD\uFFFDname", u"BETA", u"gamma"};
    EXPECT_EQ(NamesAfter(targets), expected);
    const std::vector<std::string> reversed(targets.rbegin(), targets.rend());
    EXPECT_EQ(NamesAfter(reversed), expected);
}

TEST(DnsSdBrowser, KeepsAtMostTheFirstThousandAndTwentyFourNames)
{
    std::vector<std::string> targets;
    for (int i = 2999; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "h%04d.local.", i);
        targets.push_back(name);
    }
    const auto names = NamesAfter(targets);
    ASSERT_EQ(names.size(), DnsSdBrowser::MaxNames);
    EXPECT_EQ(names.front(), u"h0000");
    EXPECT_EQ(names.back(), u"h1023");
}

namespace {

DnsRecord A(const std::string& owner, const char* address)
{
    return {owner, DnsTypeA, {}, InetAddr(address)};
}

}  // namespace

TEST(DnsSdBrowser, KeepsTheAnnouncedTargetAndOnlyAnOnLinkAddress)
{
    platform::net::InterfaceInfo eth{"eth0", 2, InetAddr("198.18.43.10"), InetAddr("255.255.255.0"), true, false,
                                     true, std::nullopt};
    const MdnsLink link{2, {eth}};
    struct Case {
        const char* Label;
        std::string Target;
        std::vector<DnsRecord> Extra;
        std::u16string Name;
        std::optional<std::uint32_t> Address;
    };
    const std::vector<Case> cases = {
        {"A record alongside", "alpha.local.", {A("alpha.local.", "198.18.43.21")}, u"alpha", InetAddr("198.18.43.21")},
        {"A record of another name", "alpha.local.", {A("beta.local.", "198.18.43.22")}, u"alpha", std::nullopt},
        {"loopback", "localhost.local.", {A("localhost.local.", "127.0.0.1")}, u"localhost", std::nullopt},
        {"off-link", "far.local.", {A("far.local.", "198.18.143.30")}, u"far", std::nullopt},
        {"subnet broadcast", "b.local.", {A("b.local.", "198.18.43.255")}, u"b", std::nullopt},
        {"the subnet's own address", "n.local.", {A("n.local.", "198.18.43.0")}, u"n", std::nullopt},
        {"the first host", "h.local.", {A("h.local.", "198.18.43.1")}, u"h", InetAddr("198.18.43.1")},
        {"dotted label", "www\\.example\\.com.local.", {}, u"www.example.com", std::nullopt},
        {"several labels", "host.sub.local.", {A("HOST.sub.local.", "198.18.43.23")}, u"host.sub",
         InetAddr("198.18.43.23")},
    };
    for (const auto& c : cases) {
        DnsSdBrowser browser;
        const DnsSdOrigin origin{InetAddr("198.18.43.66"), &link};
        browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), nullptr, origin);
        std::vector<DnsRecord> records = {Ptr("_workstation._tcp.local.", "x._workstation._tcp.local."),
                                          Srv("x._workstation._tcp.local.", c.Target)};
        records.insert(records.end(), c.Extra.begin(), c.Extra.end());
        browser.Take(Answer(records), nullptr, origin);
        const auto names = browser.Names();
        ASSERT_EQ(names.size(), 1u) << c.Label;
        EXPECT_EQ(names[0].Name, c.Name) << c.Label;
        EXPECT_EQ(names[0].MdnsName, c.Target) << c.Label;  // asked later exactly as announced
        EXPECT_EQ(names[0].Address, c.Address) << c.Label;
        EXPECT_EQ(names[0].Responder, InetAddr("198.18.43.66")) << c.Label;
        EXPECT_EQ(names[0].Interface, 2u) << c.Label;
    }
}

namespace {

const DnsSdOrigin Attacker{InetAddr("198.18.43.66"), nullptr};
const DnsSdOrigin RealHost{InetAddr("198.18.43.21"), nullptr};

std::size_t CountOf(const std::vector<DnsQuestion>& questions, std::uint16_t type)
{
    return static_cast<std::size_t>(
        std::count_if(questions.begin(), questions.end(), [type](const DnsQuestion& q) { return q.Type == type; }));
}

}  // namespace

TEST(DnsSdBrowser, OneHostsBogusServiceTypesLeaveTheOthersTheirs)
{
    DnsSdBrowser browser;
    std::vector<DnsRecord> bogus;
    for (int i = 0; i < 300; ++i)
        bogus.push_back(Ptr(Services, "_bogus" + std::to_string(i) + "._tcp.local."));
    const auto asked = browser.Take(Answer(bogus), nullptr, Attacker);
    EXPECT_EQ(asked.size(), DnsSdBrowser::MaxTypesPerResponder);

    // The real host's type is asked although the flood came first, and so is the SRV its instance lacks.
    const auto real = browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), nullptr, RealHost);
    ASSERT_EQ(real.size(), 1u);
    EXPECT_EQ(real[0].Name, "_workstation._tcp.local.");
    const auto srv = browser.Take(Answer({Ptr("_workstation._tcp.local.", "alpha._workstation._tcp.local.")}),
                                  nullptr, RealHost);
    ASSERT_EQ(srv.size(), 1u);
    EXPECT_EQ(srv[0].Type, DnsTypeSrv);
    browser.Take(Answer({Srv("alpha._workstation._tcp.local.", "alpha-ws.local.")}), nullptr, RealHost);
    EXPECT_EQ(browser.MachineNames(), std::vector<std::u16string>{u"alpha-ws"});
}

TEST(DnsSdBrowser, OneHostsBareInstancesCannotSpendTheQuestionsOfTheOthers)
{
    DnsSdBrowser browser;
    browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), nullptr, RealHost);
    std::vector<DnsRecord> bare;
    for (int i = 0; i < 600; ++i)
        bare.push_back(Ptr("_workstation._tcp.local.", "flood" + std::to_string(i) + "._workstation._tcp.local."));
    const auto flooded = browser.Take(Answer(bare), nullptr, Attacker);
    EXPECT_EQ(CountOf(flooded, DnsTypeSrv), DnsSdBrowser::MaxQuestionsPerResponder);
    // What the flood left unasked is not asked again either: its allowance is spent.
    for (const auto& again : browser.AskAgain())
        EXPECT_NE(again.Responder, Attacker.Source) << again.Question.Name;

    const auto real = browser.Take(Answer({Ptr("_workstation._tcp.local.", "alpha._workstation._tcp.local.")}),
                                   nullptr, RealHost);
    EXPECT_EQ(CountOf(real, DnsTypeSrv), 1u);
}

TEST(DnsSdBrowser, AsksEachHostOnceMoreWhatItLeftOpen)
{
    DnsSdBrowser browser;
    const DnsSdOrigin quiet{InetAddr("198.18.43.31"), nullptr};
    browser.Take(Answer({Ptr(Services, "_workstation._tcp.local."), Ptr(Services, "_smb._tcp.local.")}), nullptr,
                 RealHost);
    browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), nullptr, quiet);
    // The real host answers its workstation type with an instance whose SRV got lost; its _smb answer and
    // everything the quiet host would have said were lost.
    browser.Take(Answer({Ptr("_workstation._tcp.local.", "alpha._workstation._tcp.local.")}), nullptr, RealHost);

    std::vector<std::tuple<std::uint32_t, std::string, std::uint16_t>> again;
    for (const auto& reask : browser.AskAgain())
        again.emplace_back(reask.Responder, reask.Question.Name, reask.Question.Type);
    std::sort(again.begin(), again.end());
    std::vector<std::tuple<std::uint32_t, std::string, std::uint16_t>> expected = {
        {RealHost.Source, "_smb._tcp.local.", DnsTypePtr},
        {RealHost.Source, "alpha._workstation._tcp.local.", DnsTypeSrv},
        {quiet.Source, "_workstation._tcp.local.", DnsTypePtr},
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(again, expected);
    EXPECT_TRUE(browser.AskAgain().empty());  // once only
}

TEST(DnsSdBrowser, InstancesAndRespondersAreCappedPerResponder)
{
    DnsSdBrowser browser;
    browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), nullptr, RealHost);
    std::vector<DnsRecord> many;
    for (std::size_t i = 0; i < DnsSdBrowser::MaxInstancesPerResponder + 10; ++i) {
        const std::string instance = "h" + std::to_string(i) + "._workstation._tcp.local.";
        many.push_back(Ptr("_workstation._tcp.local.", instance));
        many.push_back(Srv(instance, "h" + std::to_string(i) + ".local."));
    }
    browser.Take(Answer(many), nullptr, Attacker);
    // Every instance taken counts against the cap, but only MaxNames of its names are kept.
    EXPECT_EQ(browser.Names().size(), DnsSdBrowser::MaxNames);
    bool learnt = true;
    browser.Take(Answer({Ptr("_workstation._tcp.local.", "one-more._workstation._tcp.local."),
                         Srv("one-more._workstation._tcp.local.", "a-one-more.local.")}),
                 &learnt, Attacker);
    EXPECT_FALSE(learnt);
    // Another host still gets its instance in.
    browser.Take(Answer({Ptr("_workstation._tcp.local.", "alpha._workstation._tcp.local."),
                         Srv("alpha._workstation._tcp.local.", "alpha-ws.local.")}),
                 &learnt, RealHost);
    EXPECT_TRUE(learnt);

}

TEST(DnsSdBrowser, RespondersAreSharedOutByTwentyFourWhateverTheSubnet)
{
    // Senders spread over a /22 fill the browse before the real host answers; it still gets its place, taken from
    // the /24 that holds most, while a newcomer of that /24 gets none.
    DnsSdBrowser crowded;
    for (std::uint32_t i = 0; i < 300; ++i) {
        // Each leaves an instance without its SRV record, which the quiet time would ask it again for.
        const std::string instance = "h" + std::to_string(i) + "._workstation._tcp.local.";
        crowded.Take(Answer({Ptr(Services, "_workstation._tcp.local."), Ptr("_workstation._tcp.local.", instance)}),
                     nullptr, {NetworkOrder(0xC6122C00u + (i < 200 ? i + 1 : 0x100 + i - 199)), nullptr});
    }
    ASSERT_EQ(crowded.Responders().size(), DnsSdBrowser::MaxResponders);
    bool learnt = true;
    const auto refused = crowded.Take(Answer({Ptr(Services, "_late._tcp.local.")}), &learnt,
                                      {NetworkOrder(0xC6122CF0u), nullptr});
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(learnt);
    const std::uint32_t alpha = NetworkOrder(0xC6122E15u);
    crowded.Take(Answer({Ptr(Services, "_workstation._tcp.local."),
                         Ptr("_workstation._tcp.local.", "alpha._workstation._tcp.local."),
                         Srv("alpha._workstation._tcp.local.", "alpha-ws.local.")}),
                 &learnt, {alpha, nullptr});
    EXPECT_TRUE(learnt);
    const auto responders = crowded.Responders();
    EXPECT_EQ(responders.size(), DnsSdBrowser::MaxResponders);
    EXPECT_TRUE(std::any_of(responders.begin(), responders.end(),
                            [&](const HeardResponder& heard) { return heard.Address == alpha; }));
    const auto names = crowded.Names();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const BrowsedName& name) {
        return name.Name == u"alpha-ws" && name.Responder == alpha;
    }));
    // A given-up responder is asked nothing more, and not taken back by the asking.
    const auto again = crowded.AskAgain();
    EXPECT_FALSE(again.empty());
    EXPECT_EQ(crowded.Responders().size(), DnsSdBrowser::MaxResponders);
    for (const auto& asked : again)
        EXPECT_TRUE(std::any_of(responders.begin(), responders.end(),
                                [&](const HeardResponder& heard) { return heard.Address == asked.Responder; }));
}

namespace {

// The answers a sender gives for itself: the type, then an instance whose SRV names host, with its A record when an
// address is given.
DnsMessage OwnNames(const std::string& host, std::optional<std::uint32_t> address)
{
    auto message = Answer({Ptr("_workstation._tcp.local.", host + "._workstation._tcp.local."),
                           Srv(host + "._workstation._tcp.local.", host + ".local.")});
    if (address)
        message.Records.push_back({host + ".local.", DnsTypeA, {}, *address});
    return message;
}

InterfaceInfo LinkAddressOf(const char* address, const char* mask)
{
    InterfaceInfo info;
    info.Index = 2;
    info.Address = InetAddr(address);
    info.Netmask = InetAddr(mask);
    info.Up = true;
    info.Multicast = true;
    return info;
}

}  // namespace

TEST(DnsSdBrowser, EveryTwentyFourGetsAPlaceAndAHostHeardLateGetsOneOnAnyLinkSize)
{
    // Crowds that only announce a type fill the browse first: on a /16 one sender in every /24 after 300 in one /24;
    // on a /22 245 in alpha's own /24 and 300 in the other three. Alpha's type answer finds no place; its answer
    // with its host name and address does, in its own /24.
    struct Case {
        const char* what;
        const char* scanner;
        const char* mask;
        std::vector<std::uint32_t> crowd;  // host order
        std::uint32_t alpha;
        std::size_t blocks;  // the /24s that keep a place at the end
        bool betaToo;        // a second named host of alpha's /24 finds a sender there that named nothing
    };
    std::vector<std::uint32_t> wide;
    for (std::uint32_t i = 0; i < 300; ++i)
        wide.push_back(0xC6120500u + 1 + i % 250);
    for (std::uint32_t block = 0; block < 256; ++block)
        wide.push_back(0xC6120000u + (block << 8) + 7);
    std::vector<std::uint32_t> own;
    for (std::uint32_t i = 0; i < 300; ++i) {
        if (i < 245)
            own.push_back(0xC6122E00u + 1 + i + (i >= 20 ? 1 : 0));  // alpha is .21
        const std::uint32_t others[] = {0xC6122C00u, 0xC6122D00u, 0xC6122F00u};
        own.push_back(others[i % 3] + 1 + i / 3);
    }
    const Case cases[] = {
        {"a /16", "198.18.0.10", "255.255.0.0", wide, 0xC6128815u, 256, false},
        {"a /22", "198.18.44.10", "255.255.252.0", own, 0xC6122E15u, 4, true},
    };
    for (const auto& c : cases) {
        const MdnsLink link{2, {LinkAddressOf(c.scanner, c.mask)}};
        DnsSdBrowser browser;
        const auto from = [&](std::uint32_t address) { return DnsSdOrigin{NetworkOrder(address), &link}; };
        for (const std::uint32_t sender : c.crowd)
            browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), nullptr, from(sender));
        ASSERT_EQ(browser.Responders().size(), DnsSdBrowser::MaxResponders) << c.what;
        bool learnt = true;
        browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), &learnt, from(c.alpha));
        EXPECT_FALSE(learnt) << c.what;
        // A second sender of a crowded /24 that names a host without an address takes a place; one that names
        // nothing does not.
        browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), &learnt, from(c.alpha + 1));
        EXPECT_FALSE(learnt) << c.what;
        browser.Take(OwnNames("alpha-ws", NetworkOrder(c.alpha)), &learnt, from(c.alpha));
        EXPECT_TRUE(learnt) << c.what;
        const auto names = browser.Names();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const BrowsedName& name) {
            return name.Name == u"alpha-ws" && name.Responder == NetworkOrder(c.alpha) &&
                   name.Address == NetworkOrder(c.alpha);
        })) << c.what;
        // A forger of alpha's /24 that names a host without an address cannot push it out again; another host that
        // names itself with its address takes the place of a sender that named nothing, not alpha's.
        browser.Take(OwnNames("forged", std::nullopt), &learnt, from(c.alpha + 2));
        const std::uint32_t beta = (c.alpha & ~0xFFu) + 248;  // heard nowhere before
        browser.Take(OwnNames("beta-ws", NetworkOrder(beta)), &learnt, from(beta));
        EXPECT_EQ(learnt, c.betaToo) << c.what;
        std::set<std::uint32_t> blocks;
        bool alphaKept = false;
        for (const auto& heard : browser.Responders()) {
            blocks.insert(HostOrder(heard.Address) >> 8);
            alphaKept = alphaKept || heard.Address == NetworkOrder(c.alpha);
        }
        EXPECT_TRUE(alphaKept) << c.what;
        EXPECT_EQ(blocks.size(), c.blocks) << c.what;
        EXPECT_EQ(browser.Responders().size(), DnsSdBrowser::MaxResponders) << c.what;
    }
}

TEST(DnsSdBrowser, SendersThatAnswerWithNothingNeverKeepOutAHostThatAnswersAsAsked)
{
    // Forged sources answer the first question with nothing before alpha answers it: its answer, which announces
    // a type, takes the place of one of them, the browse asks for the type's instances and alpha's answer to that
    // is listed; the empty answers that come after push it out no more.
    struct Case {
        const char* what;
        const char* scanner;
        const char* mask;
        std::vector<std::uint32_t> before;  // host order
        std::vector<std::uint32_t> after;
    };
    const std::uint32_t alpha = 0xC6122E15u;  // 198.18.46.21
    std::vector<std::uint32_t> oneBlock;
    for (std::uint32_t i = 1; oneBlock.size() < 256; ++i)
        if (i != 0x15)
            oneBlock.push_back(0xC6122E00u + i);
    std::vector<std::uint32_t> twoBlocks;
    for (std::uint32_t i = 0; i < 245; ++i)
        twoBlocks.push_back(oneBlock[i]);
    for (std::uint32_t i = 1; i <= 55; ++i)
        twoBlocks.push_back(0xC6122F00u + i);
    std::vector<std::uint32_t> later;
    for (std::uint32_t i = 100; i < 150; ++i)
        later.push_back(0xC6122F00u + i);
    later.insert(later.end(), oneBlock.begin(), oneBlock.begin() + 20);
    const Case cases[] = {
        {"256 from alpha's /24", "198.18.46.10", "255.255.255.0", oneBlock, {oneBlock.begin(), oneBlock.begin() + 40}},
        {"245 from alpha's /24 and 55 from the next on a /22", "198.18.44.10", "255.255.252.0", twoBlocks, later},
    };
    for (const auto& c : cases) {
        const MdnsLink link{2, {LinkAddressOf(c.scanner, c.mask)}};
        const auto from = [&](std::uint32_t address) { return DnsSdOrigin{NetworkOrder(address), &link}; };
        DnsSdBrowser browser;
        for (const std::uint32_t sender : c.before)
            browser.Take(Answer({}), nullptr, from(sender));
        ASSERT_EQ(browser.Responders().size(), DnsSdBrowser::MaxResponders) << c.what;
        bool learnt = false;
        const auto asked = browser.Take(Answer({Ptr(Services, "_workstation._tcp.local.")}), &learnt, from(alpha));
        EXPECT_TRUE(learnt) << c.what;
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0].Name, "_workstation._tcp.local.") << c.what;
        for (const std::uint32_t sender : c.after)
            browser.Take(Answer({}), nullptr, from(sender));
        browser.Take(OwnNames("alpha-ws", NetworkOrder(alpha)), &learnt, from(alpha));
        const auto names = browser.Names();
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const BrowsedName& name) {
            return name.Name == u"alpha-ws" && name.Responder == NetworkOrder(alpha) &&
                   name.Address == NetworkOrder(alpha);
        })) << c.what;
        EXPECT_EQ(browser.Responders().size(), DnsSdBrowser::MaxResponders) << c.what;
    }
}

TEST(DnsSdBrowser, EveryQuestionAResponderMakesUsAskSpendsItsAllowance)
{
    // Its new service types are asked of every host at once, and each spends its announcer's allowance as an SRV
    // question does: what is left goes to its bare instances.
    DnsSdBrowser browser;
    std::vector<DnsRecord> types;
    for (std::size_t i = 0; i < DnsSdBrowser::MaxTypesPerResponder; ++i)
        types.push_back(Ptr(Services, "_t" + std::to_string(i) + "._tcp.local."));
    EXPECT_EQ(browser.Take(Answer(types), nullptr, Attacker).size(), DnsSdBrowser::MaxTypesPerResponder);
    std::vector<DnsRecord> bare;
    for (int i = 0; i < 100; ++i)
        bare.push_back(Ptr("_t0._tcp.local.", "b" + std::to_string(i) + "._t0._tcp.local."));
    EXPECT_EQ(CountOf(browser.Take(Answer(bare), nullptr, Attacker), DnsTypeSrv),
              DnsSdBrowser::MaxQuestionsPerResponder - DnsSdBrowser::MaxTypesPerResponder);
}
