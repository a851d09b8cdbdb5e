// One list from both browses: one row per name, the cap shared between responders, the list's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/net/NameShare.h"

using namespace platform::net;
using platform::NameSource;

namespace {

BrowsedName Named(const std::u16string& name, std::uint32_t responder, NameSource source = NameSource::DnsSdBrowse,
                  std::optional<std::uint32_t> address = std::nullopt)
{
    return {.Name = name,
            .Source = source,
            .Responder = responder,
            .Interface = 2,
            .Address = address,
            .MdnsName = {},
            .Confirmed = false,
            .Own = false};
}

std::vector<std::u16string> NamesOf(const std::vector<BrowsedName>& names)
{
    std::vector<std::u16string> out;
    for (const auto& name : names)
        out.push_back(name.Name);
    return out;
}

}  // namespace

std::vector<BrowsedName> Flood(std::uint32_t responder, int count, char mark)
{
    std::vector<BrowsedName> names;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%c%04d", mark, i);
        names.push_back(Named(std::u16string(name, name + 5), responder));
    }
    return names;
}

TEST(NameShare, AFloodingHostGetsAFewNamesAndTheRealHostsComeFirst)
{
    auto names = Flood(66, 3000, '!');
    names.push_back(Named(u"alpha-ws", 21));
    names.push_back(Named(u"Bèta", 22, NameSource::WsDiscovery, 22));
    const auto shared = ShareOut(names, 1024);
    // The first round holds every host's first name, sorted; the flood's next names follow, one round each.
    EXPECT_EQ(NamesOf(shared),
              (std::vector<std::u16string>{u"!0000", u"alpha-ws", u"Bèta", u"!0001", u"!0002", u"!0003"}));
    EXPECT_EQ(MaxNamesPerResponder, 4u);
}

TEST(NameShare, WhatAHostConfirmsTakesItsPlacesAndComesBeforeEveryUnconfirmedName)
{
    // Four names that sort first, written with alpha's source and its address, then alpha's own confirmed name;
    // a crowd of silent senders with addresses of their own.
    std::vector<BrowsedName> names;
    for (const char16_t* forged : {u"!a", u"!b", u"!c", u"!d"})
        names.push_back(Named(forged, 21, NameSource::DnsSdBrowse, 21));
    for (std::uint32_t sender = 100; sender < 110; ++sender)
        names.push_back(Named(u"!crowd" + std::u16string(1, char16_t(u'0' + sender - 100)), sender,
                              NameSource::DnsSdBrowse, sender));
    names.push_back(Named(u"alpha-ws", 21, NameSource::DnsSdBrowse, 21));
    names.back().Confirmed = true;
    names.push_back(Named(u"WIN-PC", 40, NameSource::WsDiscovery, 40));
    names.back().Confirmed = true;
    const auto shared = ShareOut(names, 1024);
    ASSERT_GE(shared.size(), 3u);
    EXPECT_EQ(NamesOf({shared.begin(), shared.begin() + 2}), (std::vector<std::u16string>{u"alpha-ws", u"WIN-PC"}));
    EXPECT_EQ(std::count_if(shared.begin(), shared.end(), [](const BrowsedName& name) { return name.Responder == 21; }),
              static_cast<std::ptrdiff_t>(MaxNamesPerResponder));
    // However small the cap, the hosts that vouch for themselves are in it.
    EXPECT_EQ(NamesOf(ShareOut(names, 2)), (std::vector<std::u16string>{u"alpha-ws", u"WIN-PC"}));
    // Of one name twice from one responder, the confirmed entry stays.
    auto twice = Named(u"ALPHA-WS", 21, NameSource::DnsSdBrowse, 21);
    const auto one = ShareOut({twice, names[names.size() - 2]}, 10);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].Confirmed);
}

TEST(NameShare, AHostsOwnNamesComeBeforeWhatItConfirmedWhenAskedAboutOthers)
{
    // Names that sort first written with alpha's source, which a forger got confirmed by guessing at the questions
    // put to alpha about them; alpha's own name, as it gave it for its own address, and one more it confirmed.
    std::vector<BrowsedName> names;
    for (const char16_t* forged : {u"!a", u"!b", u"!c", u"!d", u"!e"}) {
        names.push_back(Named(forged, 21, NameSource::DnsSdBrowse, 21));
        names.back().Confirmed = true;
    }
    names.push_back(Named(u"alpha-ws", 21, NameSource::DnsSdBrowse, 21));
    names.back().Confirmed = true;
    names.back().Own = true;
    names.push_back(Named(u"zeta", 21, NameSource::DnsSdBrowse, 21));
    names.back().Confirmed = true;
    names.back().Own = true;
    const auto shared = ShareOut(names, 1024);
    EXPECT_EQ(NamesOf(shared), (std::vector<std::u16string>{u"alpha-ws", u"zeta", u"!a", u"!b"}));
    // Of one name twice, its own entry stays.
    auto twice = names[names.size() - 2];
    twice.Own = false;
    twice.Address = 21;
    const auto one = ShareOut({twice, names[names.size() - 2]}, 10);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].Own);
}

TEST(NameShare, TheCapIsSharedRoundByRoundWhateverTheAddressesAndNoRoundOvershoots)
{
    // Flooders on both sides of the real hosts' addresses, so filling in address order would not pass.
    auto names = Flood(5, 50, '#');
    for (auto& name : Flood(99, 50, '!'))
        names.push_back(name);
    for (auto& name : Flood(250, 50, '$'))
        names.push_back(name);
    names.push_back(Named(u"alpha", 21));
    names.push_back(Named(u"omega", 60));
    names.push_back(Named(u"omega2", 60));
    const auto shared = ShareOut(names, 9);
    EXPECT_EQ(NamesOf(shared), (std::vector<std::u16string>{u"!0000", u"#0000", u"$0000", u"alpha", u"omega",
                                                            u"!0001", u"#0001", u"$0001", u"omega2"}));
    // A round cut short by the cap takes its names in responder order, never more than the cap.
    const auto cut = ShareOut(names, 7);
    EXPECT_EQ(NamesOf(cut), (std::vector<std::u16string>{u"!0000", u"#0000", u"$0000", u"alpha", u"omega",
                                                          u"#0001", u"omega2"}));
}

TEST(NameShare, OneRowPerNameIgnoringCaseAcrossBothSources)
{
    struct Case {
        const char* Label;
        std::vector<BrowsedName> Names;
        std::u16string Kept;
        NameSource Source;
        std::optional<std::uint32_t> Address;
    };
    const std::vector<Case> cases = {
        {"same host through both: the DNS-SD entry",
         {Named(u"alpha", 21, NameSource::WsDiscovery, 21), Named(u"ALPHA", 21, NameSource::DnsSdBrowse, 21)},
         u"ALPHA", NameSource::DnsSdBrowse, 21},
        {"the one with an address wins",
         {Named(u"alpha", 21, NameSource::DnsSdBrowse), Named(u"Alpha", 21, NameSource::WsDiscovery, 21)},
         u"Alpha", NameSource::WsDiscovery, 21},
        {"same source: the spelling that sorts first, in any order",
         {Named(u"beta", 1), Named(u"BETA", 1)}, u"BETA", NameSource::DnsSdBrowse, std::nullopt},
        {"same source, other order", {Named(u"BETA", 1), Named(u"beta", 1)}, u"BETA", NameSource::DnsSdBrowse,
         std::nullopt},
        {"another host announcing for one that has the name", {Named(u"nas", 7, NameSource::DnsSdBrowse, 9),
         Named(u"NAS", 9, NameSource::WsDiscovery, 9)}, u"nas", NameSource::DnsSdBrowse, 9},
    };
    for (const auto& c : cases) {
        const auto shared = ShareOut(c.Names, 1024);
        ASSERT_EQ(shared.size(), 1u) << c.Label;
        EXPECT_EQ(shared[0].Name, c.Kept) << c.Label;
        EXPECT_EQ(shared[0].Source, c.Source) << c.Label;
        EXPECT_EQ(shared[0].Address, c.Address) << c.Label;
    }
}

TEST(NameShare, TwoHostsClaimingOneNameAreBothKeptEachWithItsOwnAddress)
{
    const auto shared = ShareOut({Named(u"alpha-ws", 21, NameSource::DnsSdBrowse, 21),
                                  Named(u"ALPHA-WS", 9, NameSource::DnsSdBrowse, 9),
                                  Named(u"alpha-ws", 66, NameSource::WsDiscovery, 66),
                                  Named(u"alpha-ws", 67)},  // no address: reached through its own responder
                                 1024);
    std::vector<std::pair<std::u16string, std::uint32_t>> rows;
    for (const auto& name : shared)
        rows.emplace_back(name.Name, name.Address.value_or(name.Responder));
    EXPECT_EQ(rows, (std::vector<std::pair<std::u16string, std::uint32_t>>{
                        {u"ALPHA-WS", 9}, {u"alpha-ws", 21}, {u"alpha-ws", 66}, {u"alpha-ws", 67}}));
}

TEST(NameShare, SortedIgnoringCaseWithoutEmptyNames)
{
    const auto shared = ShareOut({Named(u"gamma", 3), Named(u"", 3), Named(u"Beta", 1), Named(u"alpha", 2),
                                  Named(u"émile", 4, NameSource::WsDiscovery, 4)},
                                 1024);
    // Case folded, then code points, as the list has always been sorted: "é" after "g".
    EXPECT_EQ(NamesOf(shared), (std::vector<std::u16string>{u"alpha", u"Beta", u"gamma", u"émile"}));
}
