// The JSON document: its keys, read back by Qt's parser, and the escaping of every control character.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "outputs/JsonText.h"

namespace {

using outputs::DeviceRow;
using outputs::ScanDocument;

// Reports any parse error along with the document. On failure document.object() is empty, so the
// key checks that follow also fail.
QJsonObject Parsed(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << bytes.toStdString();
    return document.object();
}

// The same three-row scan for every test. Each test changes only what it examines.
ScanDocument Scan()
{
    ScanDocument scan;
    scan.Network = {"192.168.1.0/24", "00-11-22-33-44-55", "Ethernet"};
    scan.Mode = outputs::ModeSweep;
    // A fixed offset of 3600 seconds, so both times are written with "+01:00".
    const QTimeZone madrid(3600);
    scan.Started = QDateTime(QDate(2026, 12, 13), QTime(8, 0, 0), madrid);
    scan.Ended = QDateTime(QDate(2026, 12, 13), QTime(8, 1, 4), madrid);
    // The third row fills the eleventh field. The first two leave it at its default, which the
    // first test expects as null for row 0.
    scan.Rows = {{"portatil", "192.168.1.42", "AA-BB-CC-00-11-22", "Intel Corporate", "mDNS", outputs::EchoYes,
                  outputs::StateNew, "2026-12-13T08:00:00", "", ""},
                 {"Router/AP", "192.168.1.1", "00-11-22-33-44-55", "", "ninguno", outputs::EchoNo,
                  outputs::StateKnown, "2026-11-01T10:00:00", "2026-12-13T07:45:00", "Router"},
                 {"movil", "192.168.1.60", "DA-A1-19-00-00-60", "", "mDNS", outputs::EchoYes, outputs::StateNew, "",
                  "", "", outputs::EchoYes}};
    return scan;
}

TEST(JsonBytes, TheNetworkTheModeTheTimesAndEveryRowUnderItsKey)
{
    ScanDocument scan = Scan();
    // Set only here, so the document must write it as "detenido": true.
    scan.Stopped = true;
    const QJsonObject json = Parsed(outputs::JsonBytes(scan));
    EXPECT_EQ(json["red"].toObject(),
              (QJsonObject{{"subred", "192.168.1.0/24"}, {"puerta_de_enlace", "00-11-22-33-44-55"},
                           {"adaptador", "Ethernet"}}));
    EXPECT_EQ(json["modo"], QJsonValue("recorrido"));
    EXPECT_EQ(json["inicio"], QJsonValue("2026-12-13T08:00:00+01:00"));
    EXPECT_EQ(json["fin"], QJsonValue("2026-12-13T08:01:04+01:00"));
    EXPECT_EQ(json["detenido"], QJsonValue(true));
    const QJsonArray rows = json["equipos"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject(),
              (QJsonObject{{"nombre", "portatil"}, {"direccion_ip", "192.168.1.42"}, {"mac", "AA-BB-CC-00-11-22"},
                           {"fabricante", "Intel Corporate"}, {"origen_del_nombre", "mDNS"}, {"eco", true},
                           {"estado", "nuevo"}, {"visto_primera_vez", "2026-12-13T08:00:00"},
                           {"visto_ultima_vez", ""}, {"nombre_propio", ""}, {"mac_privada", QJsonValue::Null}}));
    // EchoNo becomes JSON false, not the text "no" that the spreadsheet writes.
    EXPECT_EQ(rows[1]["eco"], QJsonValue(false));
    EXPECT_EQ(rows[2]["mac_privada"], QJsonValue(true));
    EXPECT_EQ(rows[1]["nombre_propio"], QJsonValue("Router"));
}

TEST(JsonBytes, ChangesAreNullWithoutTheMemoryAndAnEmptyListWithoutAnEarlierScan)
{
    ScanDocument scan = Scan();
    // With Changes left unset the key is null. An empty ChangeList instead yields "desde" as null
    // and an empty "lista".
    EXPECT_TRUE(Parsed(outputs::JsonBytes(scan))["cambios"].isNull());

    scan.Changes = outputs::ChangeList{};
    EXPECT_EQ(Parsed(outputs::JsonBytes(scan))["cambios"].toObject(),
              (QJsonObject{{"desde", QJsonValue::Null}, {"lista", QJsonArray{}}}));

    // The keys each change carries depend on its kind. "visto_ultima_vez" appears for absent and
    // returned devices, "segundos_fuera" only for returned ones, and "posible_mismo_equipo" only
    // for new ones. A returned change without a time or seconds writes both as null.
    scan.Changes = outputs::ChangeList{"2026-12-13T07:45:00",
                                       {{outputs::ChangeAddress, "AA-BB-CC-00-11-22", "192.168.1.42", "portatil", "",
                                         "192.168.1.40"},
                                        {outputs::ChangeAbsent, "", "192.168.1.77", "", "Cámara", "",
                                         "2026-12-13T07:31:00"},
                                        {outputs::ChangeReturned, "AA-BB-CC-00-11-20", "192.168.1.20", "movil", "",
                                         "", "2026-12-13T05:40:00", 7500},
                                        {outputs::ChangeReturned, "", "192.168.1.21", "", "", ""},
                                        {outputs::ChangeNew, "DA-A1-19-00-00-01", "192.168.1.50", "iPhone-de-Ana", "",
                                         "", "", -1, "6E-10-20-30-40-50", "iPhone-de-Ana", "2026-12-12T19:05:00"},
                                        {outputs::ChangeNew, "00-1A-2B-00-00-51", "192.168.1.51", "", "", ""}}};
    const QJsonObject changes = Parsed(outputs::JsonBytes(scan))["cambios"].toObject();
    EXPECT_EQ(changes["desde"], QJsonValue("2026-12-13T07:45:00"));
    // The -1 and the time after the second MAC in the first "nuevo" change do not appear in the
    // expected object; only the other MAC is written.
    EXPECT_EQ(changes["lista"].toArray(),
              (QJsonArray{QJsonObject{{"tipo", "cambia de dirección"}, {"mac", "AA-BB-CC-00-11-22"},
                                      {"direccion_ip", "192.168.1.42"}, {"nombre", "portatil"},
                                      {"nombre_propio", ""}, {"antes", "192.168.1.40"}},
                          QJsonObject{{"tipo", "ausente"}, {"mac", ""}, {"direccion_ip", "192.168.1.77"},
                                      {"nombre", ""}, {"nombre_propio", "Cámara"}, {"antes", ""},
                                      {"visto_ultima_vez", "2026-12-13T07:31:00"}},
                          QJsonObject{{"tipo", "vuelve"}, {"mac", "AA-BB-CC-00-11-20"}, {"direccion_ip", "192.168.1.20"},
                                      {"nombre", "movil"}, {"nombre_propio", ""}, {"antes", ""},
                                      {"visto_ultima_vez", "2026-12-13T05:40:00"}, {"segundos_fuera", 7500}},
                          QJsonObject{{"tipo", "vuelve"}, {"mac", ""}, {"direccion_ip", "192.168.1.21"},
                                      {"nombre", ""}, {"nombre_propio", ""}, {"antes", ""},
                                      {"visto_ultima_vez", QJsonValue::Null}, {"segundos_fuera", QJsonValue::Null}},
                          QJsonObject{{"tipo", "nuevo"}, {"mac", "DA-A1-19-00-00-01"}, {"direccion_ip", "192.168.1.50"},
                                      {"nombre", "iPhone-de-Ana"}, {"nombre_propio", ""}, {"antes", ""},
                                      {"posible_mismo_equipo", "6E-10-20-30-40-50"}},
                          QJsonObject{{"tipo", "nuevo"}, {"mac", "00-1A-2B-00-00-51"}, {"direccion_ip", "192.168.1.51"},
                                      {"nombre", ""}, {"nombre_propio", ""}, {"antes", ""},
                                      {"posible_mismo_equipo", QJsonValue::Null}}}));
}

// Every control character, and the two separators some readers split lines at, is written as \uXXXX; characters
// beyond the Basic Multilingual Plane as their own four UTF-8 bytes. Each reads back as the name it was.
TEST(JsonBytes, ControlsAreEscapedAndCharactersBeyondTheBmpKept)
{
    const struct {
        QString Name;
        QByteArray Written;  // how the name stands in the document
    } cases[] = {
        {QString::fromUtf16(u"a\u0001b"), "a\\u0001b"},
        {QString::fromUtf16(u"\u001b[2J"), "\\u001b[2J"},
        {"uno\ndos\r", "uno\\ndos\\r"},
        {"\t\"\\", "\\t\\\"\\\\"},
        {QString::fromUtf16(u"del\u007f"), "del\\u007f"},
        {QString::fromUtf16(u"c1\u0085\u009b"), "c1\\u0085\\u009b"},
        {QString::fromUtf16(u"l\u2028p\u2029"), "l\\u2028p\\u2029"},
        {QString::fromUtf16(u"emoji \U0001F600 \U0001D538"), "emoji \xF0\x9F\x98\x80 \xF0\x9D\x94\xB8"},
        {QString::fromUtf16(u"ñandú \u65E5\u672C"), "\xC3\xB1" "and\xC3\xBA \xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const auto& c : cases) {
        ScanDocument scan = Scan();
        scan.Rows[0].Name = c.Name;
        const QByteArray bytes = outputs::JsonBytes(scan);
        // The space after the colon matches the document's layout, so the name is searched for
        // exactly as it is written.
        EXPECT_TRUE(bytes.contains("\"nombre\": \"" + c.Written + "\"")) << c.Written.toStdString() << "\n"
                                                                         << bytes.toStdString();
        // Bytes of 0x80 and above pass as unsigned, so this rejects only raw control bytes other
        // than the newline that separates lines.
        for (const char byte : bytes)
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n') << c.Written.toStdString();
        // Reading back must give the original name, so each escape decodes to the character it
        // stands for.
        EXPECT_EQ(Parsed(bytes)["equipos"].toArray()[0].toObject()["nombre"].toString(), c.Name) << c.Written.toStdString();
    }
}

// A lone surrogate is no character at all: the document stays valid UTF-8 that a parser reads.
TEST(JsonBytes, ALoneSurrogateLeavesTheDocumentReadable)
{
    ScanDocument scan = Scan();
    // 0xD800 alone is a high surrogate with no low one after it, which has no UTF-8 form.
    scan.Rows[0].Name = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QByteArray bytes = outputs::JsonBytes(scan);
    // Decoding and re-encoding changes any invalid sequence, so equality shows the bytes were
    // already valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes);
    const QString name = Parsed(bytes)["equipos"].toArray()[0].toObject()["nombre"].toString();
    // Only the letters around the surrogate are checked; what takes its place is not.
    EXPECT_TRUE(name.startsWith(u'a') && name.endsWith(u'b')) << name.toStdString();
}

}  // namespace
