// Neighbourhood names into the window's list box rows, from scripted enumerations.
#include <QListWidget>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "window/ServerRows.h"

using platform::FakePlatform;

namespace {

using Names = std::vector<std::optional<std::u16string>>;

// Collects every row's text in order, so a test compares a whole list with one expected
// QStringList.
QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    return rows;
}

// One scripted enumeration: the rows already in the list, the result code and the names the fake
// platform reports, then the rows the list should hold and the count the call should return.
struct EnumCase {
    const char* Label;
    QStringList Existing;
    std::uint32_t Result;
    Names Servers;
    QStringList ExpectedRows;
    std::int32_t ExpectedCount;
};

void PrintTo(const EnumCase& c, std::ostream* out)
{
    *out << c.Label;
}

class ListNeighbourhoodTest : public ::testing::TestWithParam<EnumCase> {};

TEST_P(ListNeighbourhoodTest, AppendsOneRowPerRecord)
{
    const EnumCase& c = GetParam();
    FakePlatform os;
    os.EnumResult = c.Result;
    os.Servers = c.Servers;
    QListWidget list;
    list.addItems(c.Existing);

    // The returned count is the number of names the enumeration reported, not the rows added: the
    // moreData case returns 2 yet adds no row.
    EXPECT_EQ(ListNeighbourhood(os, list), c.ExpectedCount);
    EXPECT_EQ(Rows(list), c.ExpectedRows);
    // Exactly one enumeration per call, whatever its result.
    EXPECT_EQ(os.CallsStartingWith("enumerate").size(), 1u);
}

// Names are appended after the existing rows in the order given, duplicates included. Each
// control, separator, bidi or lone-surrogate character becomes one U+FFFD, so "\r\n" turns into
// two; plain blanks and other non-ASCII text stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Enumerations, ListNeighbourhoodTest,
    ::testing::Values(
        EnumCase{"noMachines", {}, platform::EnumSuccess, {}, {}, 0},
        EnumCase{"orderKeptAfterExistingRows", {"old"}, platform::EnumSuccess, {u"zeta", u"alpha", u"zeta"},
                 {"old", "zeta", "alpha", "zeta"}, 3},
        EnumCase{"moreDataAddsNothing", {"old"}, platform::EnumMoreData, {u"alpha", u"beta"}, {"old"}, 2},
        EnumCase{"noNetwork", {}, platform::EnumNoNetwork, {}, {}, 0},
        EnumCase{"nullAndEmptyNamesGiveEmptyRows", {}, platform::EnumSuccess, {std::nullopt, u"", u"b"},
                 {"", "", "b"}, 3},
        EnumCase{"nonAsciiUnchanged", {}, platform::EnumSuccess, {u"Ñandú-PC", u"机器 1", u"\U0001F5A5"},
                 {QStringLiteral(u"Ñandú-PC"), QStringLiteral(u"机器 1"), QStringLiteral(u"\U0001F5A5")}, 3},
        EnumCase{"blanksKept", {}, platform::EnumSuccess, {u" pc two "}, {" pc two "}, 1},
        EnumCase{"controlCharactersMadeVisible", {}, platform::EnumSuccess, {u"evil\r\nrow\tx\x1f\x7f"},
                 {QStringLiteral(u"evil\uFFFD\uFFFDrow\uFFFDx\uFFFD\uFFFD")}, 1},
        EnumCase{"separatorsBidiAndLoneSurrogatesMadeVisible", {}, platform::EnumSuccess,
                 {u"a\u2029b\u0085c\u202Dd\u2067e\u200F", std::u16string(u"f") + char16_t(0xDC00)},
                 {QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFD"), QStringLiteral(u"f\uFFFD")}, 2}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(ListNeighbourhood, EachRowKeepsTheServiceThatAnnouncedItsName)
{
    FakePlatform os;
    os.Servers = {u"pc-ana", std::nullopt, u"nas"};
    os.ServerSources[u"nas"] = platform::NameSource::WsDiscovery;
    QListWidget list;
    list.addItem(QStringLiteral("old"));

    ListNeighbourhood(os, list);

    ASSERT_EQ(list.count(), 4);
    // Reads the source stored on an item, with None as the fallback for an item that stores none;
    // a null name still gets DnsSdBrowse, while only "nas" has its own source set.
    const auto source = [&](int row) { return NameSourceOf(*list.item(row), platform::NameSource::None); };
    EXPECT_EQ(source(0), platform::NameSource::None);  // rows already there are left alone
    EXPECT_EQ(source(1), platform::NameSource::DnsSdBrowse);
    EXPECT_EQ(source(2), platform::NameSource::DnsSdBrowse);
    EXPECT_EQ(source(3), platform::NameSource::WsDiscovery);
}

TEST(ListNeighbourhood, AFloodOfNamesIsCapped)
{
    FakePlatform os;
    for (int i = 0; i < 1500; ++i)
        os.Servers.push_back(u"pc" + QString::number(i).toStdU16String());
    QListWidget list;

    // All 1500 reported names are counted, but only the first 1024 become rows, kept in
    // enumeration order from pc0 to pc1023.
    EXPECT_EQ(ListNeighbourhood(os, list), 1500);
    ASSERT_EQ(list.count(), 1024);
    EXPECT_EQ(list.item(0)->text(), "pc0");
    EXPECT_EQ(list.item(1023)->text(), "pc1023");
}

}  // namespace
