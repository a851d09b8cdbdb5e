// One list from both browses: one row per name, the cap shared between responders, the list's order.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/net/NameShare.h"

using namespace platform::net;
using platform::NameSource;

namespace {

BrowsedName Named(const std::u16string& name, std::uint32_t responder, NameSource source = NameSource::DnsSdBrowse,
                  std::optional<std::uint32_t> address = std::nullopt)
{
    return {name, source, responder, 2, address, {}};
}

std::vector<std::u16string> NamesOf(const std::vector<BrowsedName>& names)
{
    std::vector<std::u16string> out;
    for (const auto& name : names)
        out.push_back(name.Name);
    return out;
}

}  // namespace

TEST(NameShare, OneFloodingHostCannotPushTheOthersOut)
{
    std::vector<BrowsedName> names;
    for (int i = 0; i < 3000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "!%04d", i);
        names.push_back(Named(std::u16string(name, name + 5), 66));
    }
    names.push_back(Named(u"alpha-ws", 21));
    names.push_back(Named(u"Bèta", 22, NameSource::WsDiscovery, 22));
    const auto shared = ShareOut(names, 1024);
    ASSERT_EQ(shared.size(), 1024u);
    EXPECT_EQ(shared[1022].Name, u"alpha-ws");
    EXPECT_EQ(shared[1023].Name, u"Bèta");
    EXPECT_EQ(shared.front().Name, u"!0000");
    EXPECT_EQ(shared[1021].Name, u"!1021");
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
         {Named(u"beta", 1), Named(u"BETA", 2)}, u"BETA", NameSource::DnsSdBrowse, std::nullopt},
        {"same source, other order", {Named(u"BETA", 2), Named(u"beta", 1)}, u"BETA", NameSource::DnsSdBrowse,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto shared = ShareOut(c.Names, 1024);
        ASSERT_EQ(shared.size(), 1u) << c.Label;
        EXPECT_EQ(shared[0].Name, c.Kept) << c.Label;
        EXPECT_EQ(shared[0].Source, c.Source) << c.Label;
        EXPECT_EQ(shared[0].Address, c.Address) << c.Label;
    }
}

TEST(NameShare, SortedIgnoringCaseWithoutEmptyNames)
{
    const auto shared = ShareOut({Named(u"gamma", 3), Named(u"", 3), Named(u"Beta", 1), Named(u"alpha", 2),
                                  Named(u"émile", 4, NameSource::WsDiscovery, 4)},
                                 1024);
    // Case folded, then code points, as the list has always been sorted: "é" after "g".
    EXPECT_EQ(NamesOf(shared), (std::vector<std::u16string>{u"alpha", u"Beta", u"gamma", u"émile"}));
}
