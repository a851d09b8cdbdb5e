// What the enumeration asks each responder at its own address, which answers it believes, and what it hands on.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/net/ConfirmRound.h"
#include "platform/net/InetAddr.h"
#include "platform/net/NameConfirm.h"
#include "tests/names/Wire.h"

using namespace platform::net;
using platform::NameSource;

namespace {

// Alpha is the host being asked; Forger is a second host on the same /24 that answers for names
// that are not its own.
const std::uint32_t Alpha = InetAddr("198.18.7.21");
const std::uint32_t Forger = InetAddr("198.18.7.66");

// Interface names follow the index, vethN; every address is up and multicast, so only the index
// and subnet matter to these tests.
InterfaceInfo Address(unsigned index, const char* address, const char* mask)
{
    InterfaceInfo info;
    info.Name = "veth" + std::to_string(index);
    info.Index = index;
    info.Address = InetAddr(address);
    info.Netmask = InetAddr(mask);
    info.Up = true;
    info.Multicast = true;
    return info;
}

const std::vector<MdnsLink> Links{{2, {Address(2, "198.18.7.10", "255.255.255.0")}},
                                  {5, {Address(5, "198.18.9.10", "255.255.255.0")}}};

// Builds a parsed message flagged as a response, so AcceptAnswer is tested without going through
// the wire format.
DnsMessage Response(std::vector<DnsRecord> records)
{
    DnsMessage message;
    message.IsResponse = true;
    message.Records = std::move(records);
    return message;
}

DnsRecord A(const std::string& owner, const char* address)
{
    return {owner, DnsTypeA, {}, InetAddr(address)};
}

DnsRecord Ptr(const std::string& owner, const std::string& target)
{
    return {owner, DnsTypePtr, target, 0};
}

// Browsed entries default to interface 2, DNS-SD as source, unconfirmed and not Own; an address is
// set only when one is given.
BrowsedName Browsed(const std::u16string& name, std::uint32_t responder, const std::string& target,
                    const char* address = nullptr, NameSource source = NameSource::DnsSdBrowse)
{
    BrowsedName browsed{.Name = name,
                        .Source = source,
                        .Responder = responder,
                        .Interface = 2,
                        .Address = std::nullopt,
                        .MdnsName = target,
                        .Confirmed = false,
                        .Own = false};
    if (address)
        browsed.Address = InetAddr(address);
    return browsed;
}

}  // namespace

TEST(NameConfirm, AQuestionGoesOnTheLinkItsResponderWasHeardOn)
{
    struct Case {
        const char* what;
        unsigned interfaceIndex;
        const char* responder;
        int link;  // index into Links, -1 for none
    } const cases[] = {
        {"the interface it was heard on", 5, "198.18.7.21", 1},
        {"an interface that is gone", 9, "198.18.7.21", -1},
        {"no interface known: the one whose subnet holds it", 0, "198.18.9.30", 1},
        {"no interface known and off every subnet", 0, "198.19.1.1", -1},
    };
    for (const auto& c : cases) {
        // A known interface index wins even when the responder's address lies on another link's
        // subnet; an index with no link gives null with no subnet fallback, and only index 0 falls
        // back to the subnet.
        const MdnsLink* link = QuestionLink(Links, c.interfaceIndex, InetAddr(c.responder));
        EXPECT_EQ(link, c.link < 0 ? nullptr : &Links[static_cast<std::size_t>(c.link)]) << c.what;
    }
}

TEST(NameConfirm, EveryResponderIsAskedItsOwnNameAndAFewOfItsTargets)
{
    std::vector<BrowsedName> names;
    // Six targets for the forger, two of them the same name in different case, so both the
    // case-insensitive dedup and the per-responder limit show.
    for (const char* target : {"a.local.", "b.local.", "B.local.", "c.local.", "d.local.", "e.local."})
        names.push_back(Browsed(u"x", Forger, target));
    // A WS-Discovery entry with no mDNS target adds no address question for the forger.
    names.push_back(Browsed(u"WIN-PC", Forger, "", "198.18.7.66", NameSource::WsDiscovery));
    names.push_back(Browsed(u"alpha-ws", Alpha, "alpha-ws.local."));
    // Alpha appears twice among the responders but gets one reverse-name question; reverse
    // questions come first, in the responders' first-seen order.
    const auto questions = ConfirmQuestions(names, {{Alpha, 2}, {Forger, 2}, {Alpha, 2}});
    std::vector<std::tuple<std::uint32_t, std::string, std::uint16_t>> asked;
    for (const auto& question : questions)
        asked.emplace_back(question.Responder, question.Asked, question.Type);
    const std::vector<std::tuple<std::uint32_t, std::string, std::uint16_t>> expected{
        {Alpha, "21.7.18.198.in-addr.arpa.", DnsTypePtr},
        {Forger, "66.7.18.198.in-addr.arpa.", DnsTypePtr},
        // The same target in two spellings is asked once; past the share, nothing.
        {Forger, "a.local.", DnsTypeA},
        {Forger, "b.local.", DnsTypeA},
        {Forger, "c.local.", DnsTypeA},
        {Forger, "d.local.", DnsTypeA},
        {Alpha, "alpha-ws.local.", DnsTypeA},
    };
    // After the reverse names come the targets in the entries' order; the forger's e.local. falls
    // past the limit of four distinct targets and is never asked.
    EXPECT_EQ(asked, expected);
}

TEST(NameConfirm, AResponderIsAskedForMoreOnlyOnceItHasAnsweredOnce)
{
    // Alpha has its reverse name and three targets, the forger its reverse name and two.
    const std::vector<ConfirmQuestion> questions{{Alpha, 2, "21.7.18.198.in-addr.arpa.", DnsTypePtr},
                                                 {Forger, 2, "66.7.18.198.in-addr.arpa.", DnsTypePtr},
                                                 {Forger, 2, "a.local.", DnsTypeA},
                                                 {Forger, 2, "b.local.", DnsTypeA},
                                                 {Alpha, 2, "alpha-ws.local.", DnsTypeA},
                                                 {Alpha, 2, "printer.local.", DnsTypeA},
                                                 {Alpha, 2, "scanner.local.", DnsTypeA}};
    // Its own name and its first name each; the rest once it has answered either.
    EXPECT_EQ(FirstQuestions(questions), (std::vector<std::size_t>{0, 1, 2, 4}));
    // Answering either of Alpha's first questions, 0 or 4, releases the same follow-ups, its
    // targets held back from the first batch.
    EXPECT_EQ(FollowUps(questions, 0), (std::vector<std::size_t>{5, 6}));
    EXPECT_EQ(FollowUps(questions, 4), (std::vector<std::size_t>{5, 6}));
    // The forger's follow-up is only b.local., its one target beyond the first.
    EXPECT_EQ(FollowUps(questions, 1), (std::vector<std::size_t>{3}));
    // An index outside the list releases nothing.
    EXPECT_TRUE(FollowUps(questions, 9).empty());
}

TEST(NameConfirm, OnlyTheAskedHostsOwnAnswerOnItsLinkIsBelieved)
{
    const ConfirmQuestion addressQuestion{Alpha, 2, "alpha-ws.local.", DnsTypeA};
    const ConfirmQuestion ownName{Alpha, 2, "21.7.18.198.in-addr.arpa.", DnsTypePtr};
    // An answer from alpha's 5353 arriving on interface 2, where both questions went out.
    const MdnsDatagram fromAlpha{{}, Alpha, MdnsPort, 2};
    struct Case {
        const char* what;
        ConfirmQuestion question;
        MdnsDatagram datagram;
        DnsMessage message;
        std::optional<std::uint32_t> address;
        std::string hostName;
    } const cases[] = {
        {"its own answer", addressQuestion, fromAlpha, Response({A("alpha-ws.local.", "198.18.7.21")}),
         Alpha, ""},
        {"its own answer in another case", addressQuestion, fromAlpha, Response({A("ALPHA-WS.local.", "198.18.7.22")}),
         InetAddr("198.18.7.22"), ""},
        {"another host's answer", addressQuestion, {{}, Forger, MdnsPort, 2},
         Response({A("alpha-ws.local.", "198.18.7.21")}), std::nullopt, ""},
        {"from another port", addressQuestion, {{}, Alpha, 5354, 2}, Response({A("alpha-ws.local.", "198.18.7.21")}),
         std::nullopt, ""},
        {"arrived on another link", addressQuestion, {{}, Alpha, MdnsPort, 5},
         Response({A("alpha-ws.local.", "198.18.7.21")}), std::nullopt, ""},
        {"an address off the link", addressQuestion, fromAlpha, Response({A("alpha-ws.local.", "203.0.113.9")}),
         std::nullopt, ""},
        {"the link's broadcast", addressQuestion, fromAlpha, Response({A("alpha-ws.local.", "198.18.7.255")}),
         std::nullopt, ""},
        {"another name's record", addressQuestion, fromAlpha, Response({A("evil.local.", "198.18.7.21")}),
         std::nullopt, ""},
        {"a question, not an answer", addressQuestion, fromAlpha,
         [] { auto m = Response({A("alpha-ws.local.", "198.18.7.21")}); m.IsResponse = false; return m; }(),
         std::nullopt, ""},
        {"its own name", ownName, fromAlpha, Response({Ptr("21.7.18.198.in-addr.arpa.", "alpha-ws.local.")}), Alpha,
         "alpha-ws.local."},
        {"its own name from another host", ownName, {{}, Forger, MdnsPort, 2},
         Response({Ptr("21.7.18.198.in-addr.arpa.", "evil.local.")}), std::nullopt, ""},
        {"the root as its own name", ownName, fromAlpha, Response({Ptr("21.7.18.198.in-addr.arpa.", ".")}),
         std::nullopt, ""},
        {"an A record to a PTR question", ownName, fromAlpha, Response({A("21.7.18.198.in-addr.arpa.", "198.18.7.21")}),
         std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // The question's index, 3 here, is carried through into the confirmation unchanged.
        const auto confirmation = AcceptAnswer(c.datagram, c.message, Links, c.question, 3);
        // Every refusing case expects no confirmation at all; the accepting ones then check index,
        // address and host name.
        ASSERT_EQ(confirmation.has_value(), c.address.has_value()) << c.what;
        if (!confirmation)
            continue;
        EXPECT_EQ(confirmation->Question, 3u) << c.what;
        // A reverse-name question confirms with the responder's own address and hands on the PTR's
        // target, which must not be the root.
        EXPECT_EQ(confirmation->Address, *c.address) << c.what;
        // Only reverse-name confirmations carry a host name; address confirmations leave it empty.
        EXPECT_EQ(confirmation->HostName, c.hostName) << c.what;
    }
}

TEST(NameConfirm, AHostThatVouchesForItselfKeepsOnlyWhatItConfirmed)
{
    // Four names written with alpha's source that sort before it, two with its address; alpha answers its own
    // reverse name. A silent host's name with an address stays, one without goes; WS-Discovery names stay as
    // fetched.
    std::vector<BrowsedName> names{
        Browsed(u"!a", Alpha, "!a.local.", "198.18.7.21"), Browsed(u"!b", Alpha, "!b.local.", "198.18.7.21"),
        Browsed(u"!c", Alpha, "!c.local."),                Browsed(u"!d", Alpha, "!d.local."),
        Browsed(u"alpha-ws", Alpha, "alpha-ws.local."),
        Browsed(u"quiet", InetAddr("198.18.7.30"), "quiet.local.", "198.18.7.30"),
        Browsed(u"nobody", InetAddr("198.18.7.31"), "nobody.local."),
        Browsed(u"WIN-PC", InetAddr("198.18.7.40"), "", "198.18.7.40", NameSource::WsDiscovery),
    };
    // The WS-Discovery entry is marked confirmed as fetched, to show ApplyConfirmations keeps that
    // flag as it is.
    names.back().Confirmed = true;
    const std::vector<ConfirmQuestion> questions{{Alpha, 2, "21.7.18.198.in-addr.arpa.", DnsTypePtr},
                                                 {Alpha, 2, "!a.local.", DnsTypeA}};
    // Only alpha's reverse name is confirmed, spelled in upper case, and it still matches the
    // alpha-ws.local. target.
    const auto kept = ApplyConfirmations(names, questions, {{0, Alpha, "ALPHA-WS.local."}});
    std::vector<std::tuple<std::u16string, std::uint32_t, bool>> seen;
    // Every kept entry is expected to carry an address, so dereferencing it is part of what the
    // test checks.
    for (const auto& name : kept)
        seen.emplace_back(name.Name, *name.Address, name.Confirmed);
    // Alpha keeps just the entry matching its own name, with its address filled in and confirmed;
    // !a to !d are dropped though !a was asked, because it confirmed none of them; quiet keeps its
    // address unconfirmed and nobody is gone.
    const std::vector<std::tuple<std::u16string, std::uint32_t, bool>> expected{
        {u"alpha-ws", Alpha, true}, {u"quiet", InetAddr("198.18.7.30"), false},
        {u"WIN-PC", InetAddr("198.18.7.40"), true}};
    EXPECT_EQ(seen, expected);

    // Its own name joins the list when the browse's names were all someone else's; a name it confirms by
    // address counts too, with the address it gave.
    const auto hidden = ApplyConfirmations({names[0], names[1]},
                                           {{Alpha, 2, "21.7.18.198.in-addr.arpa.", DnsTypePtr},
                                            {Alpha, 2, "!b.local.", DnsTypeA}},
                                           {{0, Alpha, "alpha-ws.local."}, {1, InetAddr("198.18.7.22"), {}}});
    // Neither browsed name was alpha's own, so its confirmed name is appended as a new entry after
    // the one it confirmed by address.
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0].Name, u"!b");
    // The address comes from alpha's answer to the A question, .22, not from the browse's .21.
    EXPECT_EQ(hidden[0].Address, InetAddr("198.18.7.22"));
    EXPECT_EQ(hidden[1].Name, u"alpha-ws");
    // The appended entry takes the host name exactly as confirmed, here already in lower case.
    EXPECT_EQ(hidden[1].MdnsName, "alpha-ws.local.");
    EXPECT_TRUE(hidden[1].Confirmed);

    // Nobody answers: names without an address are dropped, the rest kept unconfirmed.
    const auto silent = ApplyConfirmations(names, questions, {});
    // With no confirmations the four names without an address, !c, !d, alpha-ws and nobody, are
    // dropped and !a, !b, quiet and WIN-PC stay.
    EXPECT_EQ(silent.size(), 4u);
    EXPECT_TRUE(std::none_of(silent.begin(), silent.end(), [](const BrowsedName& name) { return !name.Address; }));
}

namespace {

// A legacy-unicast answer as avahi writes it: the id, the question repeated as asked, then one record for it (an A
// record with address, or a PTR record to target).
std::vector<std::uint8_t> AnswerBytes(unsigned id, const std::string& asked, std::uint16_t type, const char* address,
                                      const std::string& target = {})
{
    // Encodes a name as length-prefixed labels ending in a zero byte, keeping its letters as given
    // so the answer repeats the question's case.
    const auto labels = [](const std::string& name) {
        names_test::Wire wire;
        for (const auto& label : NameLabels(name))
            wire.U8(static_cast<unsigned>(label.size())).Raw(label);
        return wire.U8(0).Bytes;
    };
    names_test::Wire wire;
    // One question and one answer record, flagged as a response.
    wire.Header(id, true, 1, 1);
    const auto owner = labels(asked);
    wire.Bytes.insert(wire.Bytes.end(), owner.begin(), owner.end());
    wire.U16(type).U16(1);
    // The answer's owner is the same bytes as the question, so both carry the asked spelling.
    wire.Bytes.insert(wire.Bytes.end(), owner.begin(), owner.end());
    if (type == DnsTypeA) {
        wire.Fixed(type, 4).U32(HostOrder(InetAddr(address)));
    } else {
        // A PTR's data length is that of the encoded target, for example 16 bytes for
        // alpha-ws.local.
        const auto rdata = labels(target);
        wire.Fixed(type, static_cast<unsigned>(rdata.size()));
        wire.Bytes.insert(wire.Bytes.end(), rdata.begin(), rdata.end());
    }
    return wire.Bytes;
}

// Every datagram arrives on interface 2, alpha's link; localPort is the port the question was sent
// from and sourcePort the responder's.
MdnsDatagram Arrived(std::vector<std::uint8_t> bytes, std::uint32_t source, std::uint16_t localPort,
                     std::uint16_t sourcePort = MdnsPort)
{
    return {std::move(bytes), source, sourcePort, 2, localPort};
}

}  // namespace

TEST(NameConfirm, AQuestionGoesOutInALetterCaseOfItsOwn)
{
    // With no bits set the name is lowered, whatever its case was.
    EXPECT_EQ(MixedCase("alpha-ws.local.", 0), "alpha-ws.local.");
    EXPECT_EQ(MixedCase("Alpha-WS.Local.", 0), "alpha-ws.local.");
    EXPECT_EQ(MixedCase("alpha-ws.local.", ~std::uint64_t{0}), "ALPHA-WS.LOCAL.");
    // One bit per letter, lowest first; digits, dots and escapes keep their place and spend no bit.
    EXPECT_EQ(MixedCase("21.7.In-Addr.arpa.", 0b1010000101), "21.7.In-Addr.aRpA.");
    // The escaped byte \032 spends no bit, so bits 0 and 1 raise only m and y.
    EXPECT_EQ(MixedCase("my\\032box.local.", 0b11), "MY\\032box.local.");
}

TEST(NameConfirm, AnAnswerConfirmsOnlyWithItsQuestionsPortIdAndCaseAndAGuessVoidsIt)
{
    // Alpha is asked its own name and its first name from port 50001, the forger from 50002.
    const std::string reverse = "21.7.18.198.in-addr.arpa.";
    const std::vector<ConfirmQuestion> questions{{Alpha, 2, reverse, DnsTypePtr},
                                                 {Alpha, 2, "alpha-ws.local.", DnsTypeA},
                                                 {Forger, 2, "66.7.18.198.in-addr.arpa.", DnsTypePtr}};
    // Ids are per port: the forger's question also uses 0x1111, but from 50002, so it never
    // collides with alpha's.
    const SentQuestion ownName{0x1111, 50001, "21.7.18.198.In-ADdR.arPA."};
    const SentQuestion firstName{0x2222, 50001, "AlPhA-wS.local."};
    const auto own = [&](unsigned id, const std::string& asked) {
        return AnswerBytes(id, asked, DnsTypePtr, nullptr, "alpha-ws.local.");
    };
    const auto address = [&](unsigned id, const std::string& asked) {
        return AnswerBytes(id, asked, DnsTypeA, "198.18.7.21");
    };
    struct Case {
        const char* what;
        // A guess that voids a question is expected to keep it from confirming even though alpha's
        // true answer follows.
        std::vector<MdnsDatagram> before;  // what arrived before alpha's own two answers
        std::vector<bool> confirmed;       // own name, first name
    } const cases[] = {
        {"nothing before", {}, {true, true}},
        {"a guessed id on alpha's port", {Arrived(address(0x3333, firstName.Asked), Alpha, 50001)}, {false, false}},
        {"the right id from another port of alpha",
         {Arrived(address(0x2222, firstName.Asked), Alpha, 50001, 5354)}, {false, false}},
        {"the right id and the name in another case",
         {Arrived(address(0x2222, "alpha-ws.local."), Alpha, 50001)}, {true, false}},
        {"the right id and another name", {Arrived(address(0x2222, "evil.local."), Alpha, 50001)}, {true, false}},
        {"the right id and another type", {Arrived(AnswerBytes(0x1111, ownName.Asked, DnsTypeA, "198.18.7.21"),
                                                   Alpha, 50001)}, {false, true}},
        {"guesses with alpha's source on the forger's port",
         {Arrived(address(0x3333, firstName.Asked), Alpha, 50002),
          Arrived(address(0x2222, firstName.Asked), Alpha, 50002)}, {true, true}},
        {"guesses from another host on alpha's port", {Arrived(address(0x3333, firstName.Asked), Forger, 50001)},
         {true, true}},
        {"a question, not an answer", {[&] {
             auto bytes = address(0x3333, firstName.Asked);
             // Clears the flags byte of the header, so the message no longer counts as a response
             // and is ignored rather than voiding.
             bytes[2] = 0;
             return Arrived(bytes, Alpha, 50001);
         }()},
         {true, true}},
        {"a port nothing was sent from", {Arrived(address(0x3333, firstName.Asked), Alpha, 50009)}, {true, true}},
    };
    for (const auto& c : cases) {
        // A fresh round per case; all three questions are sent before anything is taken.
        ConfirmRound round(questions, Links);
        round.Sent(0, ownName);
        round.Sent(1, firstName);
        round.Sent(2, {0x1111, 50002, "66.7.18.198.in-addr.arpa."});
        for (const auto& datagram : c.before)
            round.Take(datagram);
        round.Take(Arrived(own(0x1111, ownName.Asked), Alpha, 50001));
        round.Take(Arrived(address(0x2222, firstName.Asked), Alpha, 50001));
        std::vector<bool> confirmed(2, false);
        for (const auto& confirmation : round.Confirmations())
            confirmed.at(confirmation.Question) = true;
        EXPECT_EQ(confirmed, c.confirmed) << c.what;
        // A question is voided exactly when it did not confirm, so an ignored datagram never voids
        // and a voiding one always does.
        EXPECT_EQ(round.Voided(0), !c.confirmed[0]) << c.what;
        // Voided and confirmed questions are both closed; only the forger's question, which got
        // nothing, stays open.
        EXPECT_EQ(round.Open(), 1u) << c.what;  // the forger's question alone
    }

    // Once answered, a question stays answered whatever comes after; its answer asks the responder's next names.
    ConfirmRound round({{Alpha, 2, "alpha-ws.local.", DnsTypeA}, {Alpha, 2, "printer.local.", DnsTypeA}}, Links);
    round.Sent(0, firstName);
    // An id counts as taken only on the port it was sent from, so the same id stays free on 50002.
    EXPECT_TRUE(round.IdTaken(50001, 0x2222));
    EXPECT_FALSE(round.IdTaken(50002, 0x2222));
    const auto outcome = round.Take(Arrived(address(0x2222, firstName.Asked), Alpha, 50001));
    EXPECT_TRUE(outcome.Confirmed);
    // The confirming answer releases the responder's next question, index 1, for the caller to
    // send.
    EXPECT_EQ(outcome.AskNext, std::vector<std::size_t>{1});
    // A wrong id after the confirmation neither confirms nor voids; the first answer stands and
    // the count stays one.
    EXPECT_FALSE(round.Take(Arrived(address(0x9999, firstName.Asked), Alpha, 50001)).Confirmed);
    EXPECT_FALSE(round.Voided(0));
    EXPECT_EQ(round.Confirmations().size(), 1u);
}

TEST(NameConfirm, AConfirmationRewritesOnlyItsOwnRespondersEntries)
{
    // The forger announced alpha's target name too, and answers for it with its own address; alpha's shown name
    // is matched to the name it gives as its own whatever its letters' case, ASCII or not.
    const std::uint32_t nandu = InetAddr("198.18.7.23");
    // Alpha and the forger both announce alpha-ws.local., and the non-ASCII name's target uses
    // escaped bytes, so matching has to work past ASCII.
    std::vector<BrowsedName> names{
        Browsed(u"alpha-ws", Alpha, "alpha-ws.local.", "198.18.7.21"),
        Browsed(u"alpha-ws", Forger, "alpha-ws.local.", "198.18.7.66"),
        Browsed(u"ÑANDÚ", nandu, "\\195\\145AND\\195\\154.local.", "198.18.7.23"),
    };
    // The forger is asked only by address for alpha's target, while alpha and nandu are asked
    // their reverse names.
    const std::vector<ConfirmQuestion> questions{{Forger, 2, "alpha-ws.local.", DnsTypeA},
                                                 {Alpha, 2, "21.7.18.198.in-addr.arpa.", DnsTypePtr},
                                                 {nandu, 2, "23.7.18.198.in-addr.arpa.", DnsTypePtr}};
    // The forger confirms the shared target with its own address; nandu's answer spells its own
    // name in lower-case escaped bytes.
    const auto kept = ApplyConfirmations(names, questions,
                                         {{0, InetAddr("198.18.7.66"), {}},
                                          {1, Alpha, "alpha-ws.local."},
                                          {2, nandu, "\\195\\177and\\195\\186.local."}});
    std::vector<std::tuple<std::u16string, std::uint32_t, std::uint32_t, bool, bool>> seen;
    for (const auto& name : kept)
        seen.emplace_back(name.Name, name.Responder, *name.Address, name.Confirmed, name.Own);
    const std::vector<std::tuple<std::u16string, std::uint32_t, std::uint32_t, bool, bool>> expected{
        {u"alpha-ws", Alpha, Alpha, true, true},
        {u"alpha-ws", Forger, Forger, true, false},
        {u"ÑANDÚ", nandu, nandu, true, true},
    };
    // Each confirmation rewrites only entries of its own responder, so the forger's entry keeps
    // the forger's address; Own is set only where the confirmed host name matches the entry's
    // target, across case and escaped non-ASCII letters.
    EXPECT_EQ(seen, expected);
}
