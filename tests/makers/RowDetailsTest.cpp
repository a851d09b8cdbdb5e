// The hover text of a result row: the maker line for every kind of MAC, and every source of a name.
#include <algorithm>
#include <sstream>

#include <QStringList>

#include <gtest/gtest.h>

#include "makers/CardMakers.h"
#include "window/RowDetails.h"

using platform::NameSource;

namespace {

// Builds one small registry from text the first time any test asks for it, and every test then
// shares it. The rows cover a block whose first byte has the local bit set (02), a block whose
// first byte has the group bit set (01), a maker listed as Private, a quoted maker with a comma
// and non-ASCII letters, and makers made to test how the hover text is cleaned and cut.
const CardMakers& Makers()
{
    static const CardMakers makers = [] {
        CardMakers m;
        // The 0011F9 maker puts a four-byte UTF-8 character, one surrogate pair in UTF-16, right
        // where the cut falls. With MaxMakerText - 2 letters before it, the pair would fill the
        // last two places and leave no room for the ellipsis. The 0011FA maker is exactly
        // MaxMakerText long, so it must be kept without a cut.
        std::istringstream in("MA-L,001A2B,Ayecom Technology Co. Ltd.,x\r\n"
                              "MA-L,020701,RACAL-DATACOM,x\r\n"
                              "MA-M,B0C5CAF,Private,\r\n"
                              "MA-L,0011F5,\"Ñandú Redes, S.A.\",x\r\n"
                              // A forged line and a direction override inside a quoted field.
                              "MA-L,0011F6,\"Evil Ltd\r\nOrigen del nombre: archivo hosts o DNS\",x\r\n"
                              "MA-L,0011F7,\"Evil \xE2\x80\xAE" "dtL\",x\r\n"
                              "MA-L,0011F8,\"" + std::string(500, 'W') + "\",x\r\n"
                              "MA-L,0011F9,\"" + std::string(MaxMakerText - 2, 'a') + "\xF0\x9F\x98\x80tail\",x\r\n"
                              "MA-L,0011FA,\"" + std::string(MaxMakerText, 'e') + "\",x\r\n"
                              "MA-L,0111F5,Group Block Ltd,x\r\n");
        m.Read(in);
        return m;
    }();
    // A reference to the function-local static, so every caller sees the same table for the whole
    // run.
    return makers;
}

struct MakerCase {
    const char* Label;
    const char* Mac;
    bool Installed;  // whether the registry files are there
    // An empty QString means the row gets no maker line at all.
    QString Expected;
};

// Lets GoogleTest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const MakerCase& c, std::ostream* out)
{
    *out << c.Label;
}

// Expected for any address whose first byte has bit 0x02 set and bit 0x01 clear. It is decided
// from the address alone, before the registry: 02-07-01 is in the table and still gets this text,
// and DA-A1-19 gets it with no registry at all.
const QString LocallyAdministered = QStringLiteral(
    "ninguno: MAC administrada localmente (los teléfonos y portátiles la eligen al azar para cada red)");

// Expected whenever bit 0x01 of the first byte is set. 33-33 also has the local bit and 01-11-F5
// lies in a registered block, yet both get this text, so the group bit is tested first.
const QString Multicast = QStringLiteral(u"ninguno: es una dirección de grupo (multicast), no la de una tarjeta");

class MakerLine : public ::testing::TestWithParam<MakerCase> {};

TEST_P(MakerLine, SaysWhatTheAddressTells)
{
    const MakerCase& c = GetParam();
    // Installed false passes nullptr as the registry. A registered address then gives an empty
    // QString, while local and group addresses still get their text because those come from the
    // bits alone.
    EXPECT_EQ(CardMakerText(QString::fromUtf8(c.Mac), c.Installed ? &Makers() : nullptr), c.Expected);
}

// Malformed MAC text gives an empty QString. The last five cases show that only six groups of
// exactly two hex digits are accepted, with dashes or colons in either case. The long maker of 500
// W is cut to MaxMakerText - 1 letters plus U+2026, so the shown text is MaxMakerText UTF-16 units
// in all.
INSTANTIATE_TEST_SUITE_P(
    Macs, MakerLine,
    ::testing::Values(
        MakerCase{"known", "00-1A-2B-3C-4D-5E", true, QStringLiteral("Ayecom Technology Co. Ltd.")},
        MakerCase{"colonsAndLowerCase", "00:1a:2b:3c:4d:5e", true, QStringLiteral("Ayecom Technology Co. Ltd.")},
        MakerCase{"utf8Maker", "00-11-F5-00-00-01", true, QStringLiteral(u"Ñandú Redes, S.A.")},
        MakerCase{"privateBlock", "B0-C5-CA-F0-00-01", true,
                  QStringLiteral("privado (el registro no publica su nombre)")},
        MakerCase{"unknown", "00-00-5E-00-01-01", true, QStringLiteral("desconocido")},
        MakerCase{"locallyAdministered", "02-13-00-00-05-01", true, LocallyAdministered},
        // An old block with the local bit names no maker for today's random addresses.
        MakerCase{"locallyAdministeredInAnOldBlock", "02-07-01-12-34-56", true, LocallyAdministered},
        MakerCase{"locallyAdministeredWithoutRegistry", "DA-A1-19-00-00-01", false, LocallyAdministered},
        // A group address is no card's, whatever block it falls in and whatever its local bit says.
        MakerCase{"multicast", "01-00-5E-00-00-FB", true, Multicast},
        MakerCase{"multicastInARegisteredBlock", "01-11-F5-00-00-01", true, Multicast},
        MakerCase{"multicastLocallyAdministered", "33-33-00-00-00-01", true, Multicast},
        MakerCase{"broadcast", "FF-FF-FF-FF-FF-FF", false, Multicast},
        MakerCase{"lineBreaksShownAsReplacements", "00-11-F6-00-00-01", true,
                  QStringLiteral(u"Evil Ltd\uFFFD\uFFFDOrigen del nombre: archivo hosts o DNS")},
        MakerCase{"overrideShownAsReplacement", "00-11-F7-00-00-01", true, QStringLiteral(u"Evil \uFFFDdtL")},
        MakerCase{"longMakerCut", "00-11-F8-00-00-01", true,
                  QString(MaxMakerText - 1, u'W') + QChar(0x2026)},
        MakerCase{"cutKeepsAPairWhole", "00-11-F9-00-00-01", true,
                  QString(MaxMakerText - 2, u'a') + QChar(0x2026)},
        MakerCase{"makerAtTheLengthKept", "00-11-FA-00-00-01", true, QString(MaxMakerText, u'e')},
        MakerCase{"knownWithoutRegistry", "00-1A-2B-3C-4D-5E", false, QString()},
        MakerCase{"noMac", "", true, QString()},
        MakerCase{"macError", "MAC Error", true, QString()},
        MakerCase{"fiveBytes", "00-1A-2B-3C-4D", true, QString()},
        MakerCase{"sevenBytes", "00-1A-2B-3C-4D-5E-6F", true, QString()},
        MakerCase{"oneDigitByte", "0-1A-2B-3C-4D-5E", true, QString()},
        MakerCase{"notHex", "00-1A-2B-3C-4D-5G", true, QString()}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(RowDetails, NameAddressMacMakerAndSourceOnTheirOwnLines)
{
    const RowFacts row{QStringLiteral("impresora.casa"), QStringLiteral("198.18.60.23"),
                       QStringLiteral("00-1A-2B-A1-B2-23"), NameSource::HostsOrDns};
    // The lines are joined by single line feeds with no trailing one, in the order name, address,
    // MAC, maker, source.
    EXPECT_EQ(RowDetails(row, &Makers()),
              QStringLiteral(u"Nombre: impresora.casa\n"
                             u"Dirección IP: 198.18.60.23\n"
                             u"MAC: 00-1A-2B-A1-B2-23\n"
                             u"Fabricante de la tarjeta: Ayecom Technology Co. Ltd.\n"
                             u"Origen del nombre: archivo hosts o DNS"));
}

TEST(RowDetails, WithoutTheRegistryOrAMacThereIsNoMakerLine)
{
    const RowFacts named{QStringLiteral("Router/AP"), QStringLiteral("198.18.60.1"),
                         QStringLiteral("00-1A-2B-4A-10-01"), NameSource::None};
    // With no registry the maker line is dropped, not left blank.
    EXPECT_EQ(RowDetails(named, nullptr), QStringLiteral(u"Nombre: Router/AP\n"
                                                         u"Dirección IP: 198.18.60.1\n"
                                                         u"MAC: 00-1A-2B-4A-10-01\n"
                                                         u"Origen del nombre: ninguno: ningún servicio dio su nombre"));
    const RowFacts noMac{QStringLiteral("tablet-eva"), QStringLiteral("198.18.60.64"), QString(),
                         NameSource::DnsSdBrowse};
    // An empty MAC is shown as not found, and there is no maker line even with the registry there.
    EXPECT_EQ(RowDetails(noMac, &Makers()), QStringLiteral(u"Nombre: tablet-eva\n"
                                                           u"Dirección IP: 198.18.60.64\n"
                                                           u"MAC: no encontrada\n"
                                                           u"Origen del nombre: exploración DNS-SD"));
}

TEST(RowDetails, AMakerCannotForgeALine)
{
    const RowFacts row{QStringLiteral("nas"), QStringLiteral("198.18.60.31"), QStringLiteral("00-11-F6-0C-4D-31"),
                       NameSource::Netbios};
    // The 0011F6 maker carries a CR LF followed by a fake source line. Because each break is
    // replaced, splitting must give exactly five lines, and the only source line must be the real
    // one at the end.
    const QStringList lines = RowDetails(row, &Makers()).split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QStringLiteral("Origen del nombre: NetBIOS"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Fabricante de la tarjeta: Evil Ltd")));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const QString& line) { return line.startsWith(QStringLiteral("Origen del nombre")); }),
              1);
}

TEST(RowDetails, EverySourceHasItsOwnWords)
{
    const std::pair<NameSource, QString> sources[] = {
        {NameSource::None, QStringLiteral(u"ninguno: ningún servicio dio su nombre")},
        {NameSource::HostsOrDns, QStringLiteral("archivo hosts o DNS")},
        {NameSource::Mdns, QStringLiteral("mDNS")},
        {NameSource::Netbios, QStringLiteral("NetBIOS")},
        {NameSource::DnsSdBrowse, QStringLiteral(u"exploración DNS-SD")},
        {NameSource::WsDiscovery, QStringLiteral("WS-Discovery")},
        {NameSource::Ssdp, QStringLiteral("SSDP/UPnP")},
    };
    for (const auto& [source, text] : sources)
        EXPECT_EQ(NameSourceText(source), text) << static_cast<int>(source);
}

}  // namespace
