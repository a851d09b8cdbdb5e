// The terminal table: columns that line up in terminal columns, and names that cannot steer the terminal.
#include <gtest/gtest.h>

#include "outputs/TableText.h"

namespace {

using outputs::DeviceRow;

// Builds a DeviceRow from its five visible cells; the echo, own name and private-MAC fields
// default to empty, so most cases pass only the first five.
DeviceRow Row(const QString& name, const QString& address, const QString& mac, const QString& maker,
              const QString& state, const QString& echo = {}, const QString& own = {}, const QString& privateMac = {})
{
    DeviceRow row;
    row.Echo = echo;
    row.OwnName = own;
    row.PrivateMac = privateMac;
    row.Name = name;
    row.Address = address;
    row.Mac = mac;
    row.Maker = maker;
    row.State = state;
    return row;
}

// Each column is as wide as its widest cell or header, plus two spaces. For example, in "plain
// names" the name column is max(6 for "Nombre", 14 for "impresora-sala") = 14 columns, so "router"
// is followed by 10 spaces. Trailing empty cells leave no padding at the end of a line.
TEST(TableText, ColumnsLineUpInTerminalColumns)
{
    const struct {
        const char* What;
        std::vector<DeviceRow> Rows;
        QString Table;
    } cases[] = {
        {"no rows: the header alone", {}, "Nombre  Dirección IP  MAC  Eco  Fabricante  Estado\n"},
        {"plain names",
         {Row("router", "10.0.0.1", "00-11-22-33-44-55", "Acme", "conocido", "sí"),
          Row("impresora-sala", "10.0.0.123", "", "", "nuevo", "no")},
         "Nombre          Dirección IP  MAC                Eco  Fabricante  Estado\n"
         "router          10.0.0.1      00-11-22-33-44-55  sí   Acme        conocido\n"
         "impresora-sala  10.0.0.123                       no               nuevo\n"},
        {"own names beside the network's",
         {Row("router", "10.0.0.1", "", "", "", "sí", "Router"), Row("", "10.0.0.2", "", "", "", "sí", "cámara")},
         "Nombre           Dirección IP  MAC  Eco  Fabricante  Estado\n"
         "router «Router»  10.0.0.1           sí\n"
         "«cámara»         10.0.0.2           sí\n"},
        {"a private MAC says so",
         {Row("movil", "10.0.0.60", "DA-A1-19-00-00-60", "", "nuevo", "sí", "", outputs::EchoYes),
          Row("router", "10.0.0.1", "00-11-22-33-44-55", "Acme", "conocido", "sí", "", outputs::EchoNo)},
         "Nombre  Dirección IP  MAC                          Eco  Fabricante  Estado\n"
         "movil   10.0.0.60     DA-A1-19-00-00-60 (privada)  sí               nuevo\n"
         "router  10.0.0.1      00-11-22-33-44-55            sí   Acme        conocido\n"},
        // Each of these names takes six terminal columns: three wide characters; six letters, two of them with a
        // combining accent.
        {"wide characters and combining marks",
         {Row(QString::fromUtf16(u"\u6253\u5370\u673A"), "10.0.0.2", "", "", ""),
          Row(QString::fromUtf16(u"cafe\u0301se\u0301"), "10.0.0.3", "", "", ""),
          Row("abc", "10.0.0.4", "", "", "")},
         QString::fromUtf16(u"Nombre  Dirección IP  MAC  Eco  Fabricante  Estado\n"
                            u"\u6253\u5370\u673A  10.0.0.2\n"
                            u"cafe\u0301se\u0301  10.0.0.3\n"
                            u"abc     10.0.0.4\n")},
    };
    // The case label goes into the failure message, so a failing expectation names its case.
    for (const auto& c : cases)
        EXPECT_EQ(outputs::TableText(c.Rows).toStdString(), c.Table.toStdString()) << c.What;
}

// What would move the cursor, clear the screen or reorder the line shows as U+FFFD, one for each.
TEST(TableText, ControlsAndDirectionOverridesShowAsReplacementCharacters)
{
    // ESC, CR, the right-to-left override and the BEL in the maker each become U+FFFD, one column
    // apiece. That makes the name 14 columns wide, so it takes only the two-space gap. After the
    // 8-character address come 4 spaces of padding, the gap, then the empty MAC (3+2) and Eco
    // (3+2) columns: 16 spaces before the maker.
    const QString table = outputs::TableText(
        {Row(QString::fromUtf16(u"\u001b[2Jx\r\u202Egnp.exe"), "10.0.0.1", "", QString::fromUtf16(u"Ac\u0007me"),
             "")});
    // Section 1 is the first row after the header.
    EXPECT_EQ(table.section(u'\n', 1, 1).toStdString(),
              QString::fromUtf16(u"\uFFFD[2Jx\uFFFD\uFFFDgnp.exe  10.0.0.1                Ac\uFFFDme").toStdString());
}

// A name is cut to 40 columns and a maker to 32, each ending in U+2026. The 45 n's become 39 plus
// the ellipsis. After "1", 23 spaces follow: 11 to fill "Dirección IP", the gap, then the empty
// MAC and Eco columns.
TEST(TableText, LongNamesAndMakersAreCutWithAnEllipsis)
{
    const QString name = QString(45, u'n');
    const QString maker = QString(40, u'm');
    const QString wide = QString::fromUtf16(u"\u6253").repeated(30);  // 60 columns
    const QString table = outputs::TableText({Row(name, "1", "", maker, ""), Row(wide, "2", "", "", "")});
    const QString first = table.section(u'\n', 1, 1);
    // The wide row is 39 columns, one short of the 40-column name width, so three spaces come
    // before its address.
    const QString second = table.section(u'\n', 2, 2);
    EXPECT_EQ(first.toStdString(),
              (QString(39, u'n') + QChar(0x2026) + "  1" + QString(23, u' ') + QString(31, u'm') + QChar(0x2026)).toStdString());
    // 19 wide characters and the ellipsis fill 39 columns; a 20th would take the row to 41.
    EXPECT_EQ(second.toStdString(), (QString::fromUtf16(u"\u6253").repeated(19) + QChar(0x2026) + "   2").toStdString());
}

}  // namespace
