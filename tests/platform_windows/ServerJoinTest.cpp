// The neighbourhood list on Windows: NetServerEnum's names joined with the browse's, and when it is a failure.
#include <gtest/gtest.h>

#include "platform/windows/ServerJoin.h"
#include "tests/platform_windows/Addresses.h"

using namespace platform;
using platform::win::JoinNeighbourhood;
using platform::win::ServerEnumRecord;
using windows_test::Ip;

namespace {

// Results of the enumeration record besides 0, its full success.
constexpr std::uint32_t MoreData = 234;
constexpr std::uint32_t AccessDenied = 5;

// The address is left unset when none is given, as a name known without an address.
net::BrowsedName Browsed(const char16_t* name, NameSource source, const char* address = nullptr)
{
    net::BrowsedName entry;
    entry.Name = name;
    entry.Source = source;
    if (address)
        entry.Address = Ip(address);
    return entry;
}

// Unless told otherwise the browse succeeded.
net::Neighbourhood Browse(std::vector<net::BrowsedName> names, std::uint32_t result = EnumSuccess)
{
    return net::Neighbourhood{result, std::move(names)};
}

// Names in list order, so a comparison also checks the order of the join.
std::vector<std::u16string> Names(const net::Neighbourhood& n)
{
    std::vector<std::u16string> names;
    for (const auto& entry : n.Names)
        names.push_back(entry.Name);
    return names;
}

}  // namespace

// Only a full success (0) lets the enumeration's names in, and then the result is EnumSuccess even
// with no link to browse on; on any failure, and on MoreData, whose partial list is dropped whole,
// the result and names are the browse's alone.
TEST(ServerJoin, WhenTheEnumerationFails)
{
    const auto some = Browse({Browsed(u"portatil", NameSource::DnsSdBrowse, "198.18.60.42")});
    const struct {
        const char* What;
        ServerEnumRecord Servers;
        net::Neighbourhood Browse;
        std::uint32_t Result;
        std::vector<std::u16string> Names;
    } cases[] = {
        {"no browse master, the browse found names", {6118, {}}, some, EnumSuccess, {u"portatil"}},
        {"no browse master, the browse went out and found none", {6118, {}}, Browse({}), EnumSuccess, {}},
        {"no browse master and no link to browse on", {6118, {}}, Browse({}, EnumNoNetwork), EnumNoNetwork, {}},
        {"refused, the browse found names", {AccessDenied, {}}, some, EnumSuccess, {u"portatil"}},
        {"refused and no link", {AccessDenied, {}}, Browse({}, EnumNoNetwork), EnumNoNetwork, {}},
        {"the browse master's list alone", {0, {u"NASSALON"}}, Browse({}, EnumNoNetwork), EnumSuccess, {u"NASSALON"}},
        {"part of a list is dropped", {MoreData, {u"NASSALON"}}, some, EnumSuccess, {u"portatil"}},
        {"part of a list and no link", {MoreData, {u"NASSALON"}}, Browse({}, EnumNoNetwork), EnumNoNetwork, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto joined = JoinNeighbourhood(c.Servers, c.Browse).Listed;
        EXPECT_EQ(joined.Result, c.Result);
        EXPECT_EQ(Names(joined), c.Names);
    }
}

// One row per name, compared without regard to case, keeping the browse's spelling and entry.
TEST(ServerJoin, OneRowPerNameIgnoringCaseAsTheBrowseGaveIt)
{
    // Holds an empty name, which is dropped, and "nassalon", which collapses into NASSALON;
    // SOBREMESA, Café-Ñandú and PORTATIL yield to the browse's lower-case rows.
    const ServerEnumRecord servers{0, {u"SOBREMESA", u"NASSALON", u"", u"Café-Ñandú", u"nassalon", u"PORTATIL"}};
    const auto browse = Browse({Browsed(u"portatil", NameSource::DnsSdBrowse, "198.18.60.42"),
                                Browsed(u"sobremesa", NameSource::WsDiscovery, "198.18.60.57"),
                                Browsed(u"café-ñandú", NameSource::DnsSdBrowse)});
    const auto both = JoinNeighbourhood(servers, browse);
    const auto& joined = both.Listed;
    EXPECT_EQ(joined.Result, EnumSuccess);
    // The browse's names first, in the browse's order; the browse master's own after them.
    EXPECT_EQ(Names(joined), (std::vector<std::u16string>{u"portatil", u"sobremesa", u"café-ñandú", u"NASSALON"}));
    // The browse's entries keep what they know; the browse master's names are NetBIOS names without an address.
    EXPECT_EQ(joined.Names[0].Address, Ip("198.18.60.42"));
    EXPECT_EQ(joined.Names[1].Source, NameSource::WsDiscovery);
    EXPECT_EQ(joined.Names[2].Source, NameSource::DnsSdBrowse);
    EXPECT_EQ(joined.Names[3].Source, NameSource::Netbios);
    EXPECT_FALSE(joined.Names[3].Address);
    // The lookups answer the browse's names from the browse, by entry; NASSALON, which only the browse master
    // gave, has none and goes to the resolver.
    EXPECT_EQ(Names(net::Neighbourhood{EnumSuccess, both.Browsed}),
              (std::vector<std::u16string>{u"portatil", u"sobremesa", u"café-ñandú"}));
    // The browse's names lead Listed, so BrowsedCount marks where the enumeration's own begin.
    EXPECT_EQ(both.BrowsedCount, 3u);
    // The first BrowsedCount records point back to their browse entry by index, and the rest have
    // no entry and go to the resolver.
    const auto records = net::ToServerBuffer(joined, both.BrowsedCount);
    std::vector<std::optional<std::uint32_t>> entries;
    for (const auto& record : records->Records)
        entries.push_back(record.Entry);
    EXPECT_EQ(entries, (std::vector<std::optional<std::uint32_t>>{0u, 1u, 2u, std::nullopt}));
}

// The browse gives one name fewer than the bound and the enumeration two, so only one enumerated
// name fits: A-FIRST is kept, though the record listed A-SECOND first.
TEST(ServerJoin, TheListStaysWithinItsBoundTheBrowsesNamesFirst)
{
    std::vector<net::BrowsedName> many;
    for (std::size_t i = 0; i < net::MaxNeighbourhoodNames - 1; ++i) {
        // Distinct names from b1000 upward, so none collapses as a duplicate.
        const std::string text = "b" + std::to_string(1000 + i);
        many.push_back(Browsed(std::u16string(text.begin(), text.end()).c_str(), NameSource::DnsSdBrowse));
    }
    const auto joined = JoinNeighbourhood({0, {u"A-SECOND", u"A-FIRST"}}, Browse(many)).Listed;
    EXPECT_EQ(joined.Names.size(), net::MaxNeighbourhoodNames);
    EXPECT_EQ(joined.Names.front().Name, u"b1000");
    EXPECT_EQ(joined.Names.back().Name, u"A-FIRST");
}
