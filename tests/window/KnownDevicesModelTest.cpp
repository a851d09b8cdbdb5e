// The known-devices window's table over plain listings: each column's order, the filter over what every cell shows,
// own names edited in place only where the memory can keep them, and names shown by the rule the lists follow.
#include <functional>

#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

#include "window/KnownDevicesModel.h"
#include "window/OwnName.h"

namespace {

using known::KnownDevice;
using known::Presence;

KnownDevice Device(std::string mac, std::string name, std::string address)
{
    KnownDevice device;
    device.Mac = std::move(mac);
    device.Name = std::move(name);
    device.Address = std::move(address);
    device.FirstSeen = "2026-03-14T10:00:00";
    device.LastSeen = "2026-03-14T11:00:00";
    device.InLastScan = Presence::Echo;
    device.Scans = 1;
    return device;
}

// What the proxy shows of one column, top to bottom.
std::vector<std::string> Column(const QAbstractItemModel& model, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.push_back(model.index(row, column).data().toString().toStdString());
    return texts;
}

struct Order {
    const char* What;
    int Column;
    std::vector<KnownDevice> Devices;
    std::vector<std::string> Ascending;  // the column's texts once sorted up
};

void PrintTo(const Order& order, std::ostream* out)
{
    *out << order.What;
}

KnownDevice With(KnownDevice device, const std::function<void(KnownDevice&)>& change)
{
    change(device);
    return device;
}

const KnownDevice Plain = Device("02-00-00-00-00-01", "equipo", "192.168.1.1");

class SortOrder : public ::testing::TestWithParam<Order> {};

TEST_P(SortOrder, EachColumnSortsByWhatItMeansBothWays)
{
    KnownDevicesModel model(nullptr, {});
    KnownDevicesProxy proxy(&model);
    model.SetDevices(GetParam().Devices);
    proxy.sort(GetParam().Column, Qt::AscendingOrder);
    EXPECT_EQ(Column(proxy, GetParam().Column), GetParam().Ascending);
    proxy.sort(GetParam().Column, Qt::DescendingOrder);
    const std::vector<std::string> down(GetParam().Ascending.rbegin(), GetParam().Ascending.rend());
    EXPECT_EQ(Column(proxy, GetParam().Column), down);
}

INSTANTIATE_TEST_SUITE_P(
    KnownDevicesTable, SortOrder,
    ::testing::Values(
        // By their numbers: as text .10 would come before .9; what is no address comes last.
        Order{"addresses",
              KnownDevicesModel::Address,
              {With(Plain, [](auto& d) { d.Address = "192.168.1.10"; }),
               With(Plain, [](auto& d) { d.Address = ""; }),
               With(Plain, [](auto& d) { d.Address = "192.168.1.9"; }),
               With(Plain, [](auto& d) { d.Address = "10.0.0.200"; })},
              {"10.0.0.200", "192.168.1.9", "192.168.1.10", ""}},
        // By the time, not by the shown day-first text, in which 31/12/2025 would follow 01/01/2026.
        Order{"times across a year's end",
              KnownDevicesModel::LastSeen,
              {With(Plain, [](auto& d) { d.LastSeen = "2026-01-01T09:00:00"; }),
               With(Plain, [](auto& d) { d.LastSeen = "2025-12-31T23:00:00"; }),
               With(Plain, [](auto& d) { d.LastSeen = "2026-01-02T08:00:00"; })},
              {"31/12/2025 23:00", "01/01/2026 09:00", "02/01/2026 08:00"}},
        Order{"first seen",
              KnownDevicesModel::FirstSeen,
              {With(Plain, [](auto& d) { d.FirstSeen = "2026-03-14T10:05:00"; }),
               With(Plain, [](auto& d) { d.FirstSeen = "2024-11-30T10:00:00"; })},
              {"30/11/2024 10:00", "14/03/2026 10:05"}},
        Order{"scan counts as numbers",
              KnownDevicesModel::Scans,
              {With(Plain, [](auto& d) { d.Scans = 10; }), With(Plain, [](auto& d) { d.Scans = 9; }),
               With(Plain, [](auto& d) { d.Scans = 100; })},
              {"9", "10", "100"}},
        Order{"presence from answered to absent",
              KnownDevicesModel::InLastScan,
              {With(Plain, [](auto& d) { d.InLastScan = Presence::Absent; }),
               With(Plain, [](auto& d) { d.InLastScan = Presence::Echo; }),
               With(Plain, [](auto& d) { d.InLastScan = Presence::NoEcho; })},
              {"con eco", "sin eco", "no"}},
        Order{"names without regard to case",
              KnownDevicesModel::Name,
              {With(Plain, [](auto& d) { d.Name = "beta"; }), With(Plain, [](auto& d) { d.Name = "Alpha"; }),
               With(Plain, [](auto& d) { d.Name = "gamma"; })},
              {"Alpha", "beta", "gamma"}},
        Order{"own names",
              KnownDevicesModel::OwnName,
              {With(Plain, [](auto& d) { d.OwnName = "zócalo"; }), With(Plain, [](auto& d) { d.OwnName = "Caja"; }),
               With(Plain, [](auto& d) { d.OwnName = "atril"; })},
              {"atril", "Caja", "zócalo"}}));

struct Filtering {
    const char* Text;
    std::vector<std::string> Shown;  // the addresses of the rows left
};

void PrintTo(const Filtering& filtering, std::ostream* out)
{
    *out << '"' << filtering.Text << '"';
}

class FilterText : public ::testing::TestWithParam<Filtering> {};

// Four devices that differ in one cell each; the filter matches what a cell shows, in any column.
TEST_P(FilterText, MatchesWhatAnyCellShowsWithoutRegardToCase)
{
    KnownDevicesModel model(nullptr, {});
    KnownDevicesProxy proxy(&model);
    model.SetDevices({With(Plain, [](auto& d) { d.OwnName = "Impresora de recepción"; }),
                      With(Plain,
                           [](auto& d) {
                               d.Address = "192.168.1.2";
                               d.Mac = "00-1A-2B-3C-4D-5E";
                               d.Name = "portatil";
                               d.InLastScan = Presence::NoEcho;
                           }),
                      With(Plain,
                           [](auto& d) {
                               d.Address = "192.168.1.3";
                               d.Mac = "00-1A-2B-00-00-03";
                               d.FirstSeen = "2025-12-31T23:00:00";
                               d.Scans = 42;
                           }),
                      With(Plain, [](auto& d) {
                          d.Address = "192.168.1.4";
                          d.Mac = "";
                          d.InLastScan = Presence::Absent;
                      })});
    proxy.sort(KnownDevicesModel::Address);
    proxy.SetFilterText(QString::fromUtf8(GetParam().Text));
    EXPECT_EQ(Column(proxy, KnownDevicesModel::Address), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    KnownDevicesTable, FilterText,
    ::testing::Values(Filtering{"", {"192.168.1.1", "192.168.1.2", "192.168.1.3", "192.168.1.4"}},
                      Filtering{"IMPRESORA", {"192.168.1.1"}},            // own name
                      Filtering{"3c-4d", {"192.168.1.2"}},                // MAC, typed in lower case
                      Filtering{"sin eco", {"192.168.1.2"}},              // presence as shown
                      Filtering{"31/12/2025", {"192.168.1.3"}},           // a time as shown, not as kept
                      Filtering{"42", {"192.168.1.3"}},                   // the scan count
                      // The maker cell: a MAC with the locally administered bit says so without any registry.
                      Filtering{"administrada localmente", {"192.168.1.1"}},
                      Filtering{".1.4", {"192.168.1.4"}},
                      Filtering{"nadie", {}}));

TEST(KnownDevicesTable, AnOwnNameIsEditedOnlyWhereTheMemoryCanKeepItAndKeptCleaned)
{
    std::vector<std::pair<std::string, QString>> saved;
    bool accept = true;
    KnownDevicesModel model(nullptr, [&](const std::string& mac, const QString& ownName) {
        saved.emplace_back(mac, ownName);
        return accept;
    });
    model.SetDevices({With(Plain, [](auto& d) { d.OwnName = "caja"; }),
                      With(Plain, [](auto& d) { d.Mac.clear(); })});
    const QModelIndex named = model.index(0, KnownDevicesModel::OwnName);
    const QModelIndex withoutMac = model.index(1, KnownDevicesModel::OwnName);

    // Only the own name's cell of a device with a MAC opens an editor.
    EXPECT_TRUE(model.flags(named) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(withoutMac) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, KnownDevicesModel::Name)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(withoutMac, QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(named.data(Qt::EditRole).toString(), QStringLiteral("caja"));

    // One line, its blanks made single spaces.
    EXPECT_TRUE(model.setData(named, QStringLiteral("  impresora\n de\trecepción  "), Qt::EditRole));
    EXPECT_EQ(named.data().toString(), QStringLiteral("impresora de recepción"));
    // The same text again is nothing to keep; a memory that refuses leaves the cell as it was.
    EXPECT_TRUE(model.setData(named, QStringLiteral("impresora de recepción "), Qt::EditRole));
    accept = false;
    EXPECT_FALSE(model.setData(named, QString(), Qt::EditRole));
    EXPECT_EQ(named.data().toString(), QStringLiteral("impresora de recepción"));
    EXPECT_EQ(saved, (std::vector<std::pair<std::string, QString>>{
                         {Plain.Mac, QStringLiteral("impresora de recepción")}, {Plain.Mac, QString()}}));
}

TEST(KnownDevicesTable, NamesShowByTheVisibleNameRule)
{
    KnownDevicesModel model(nullptr, {});
    // A right-to-left override in a name from the network, a zero-width space and a bell in an own name.
    model.SetDevices({With(Plain, [](auto& d) {
        d.Name = "abc\u202Etxt.exe";
        d.OwnName = "caja\u200Bfuerte\a";
    })});
    EXPECT_EQ(model.index(0, KnownDevicesModel::Name).data().toString(), QStringLiteral(u"abc\uFFFDtxt.exe"));
    EXPECT_EQ(model.index(0, KnownDevicesModel::OwnName).data().toString(), QStringLiteral(u"caja\uFFFDfuerte\uFFFD"));
    EXPECT_EQ(OwnNameLine(QStringLiteral(u"caja\u200Bfuerte")), QStringLiteral(u"Nombre propio: caja\uFFFDfuerte"));
    // A cell's hover shows its text as text, whatever markup a name from the network holds.
    model.SetDevices({With(Plain, [](auto& d) { d.Name = "<img src='x'><b>jefe</b>"; })});
    EXPECT_EQ(model.index(0, KnownDevicesModel::Name).data(Qt::ToolTipRole).toString(),
              QStringLiteral("<p style='white-space:pre'>&lt;img src='x'&gt;&lt;b&gt;jefe&lt;/b&gt;</p>"));
    // Even alone, what draws nothing shows where it is; no own name at all is no line.
    EXPECT_EQ(OwnNameLine(QStringLiteral(u"\u200B")), QStringLiteral(u"Nombre propio: \uFFFD"));
    EXPECT_EQ(OwnNameLine(QString()), QString());
}

TEST(KnownDevicesTable, AnOwnNameIsCutAtItsLengthWithoutSplittingACharacter)
{
    const QString long70 = QString(70, u'a');
    EXPECT_EQ(CleanOwnName(long70), QString(MaxOwnName, u'a'));
    // A character outside the first plane takes two units: cut before it, not between them.
    const QString pair = QString(MaxOwnName - 1, u'a') + QStringLiteral(u"\U0001F5A8");
    EXPECT_EQ(CleanOwnName(pair), QString(MaxOwnName - 1, u'a'));
    EXPECT_EQ(CleanOwnName(QStringLiteral(" \t\n ")), QString());
}

}  // namespace
