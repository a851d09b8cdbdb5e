// The spreadsheet file: its bytes, and every cell read back by a CSV parser as it was written.
#include <string>
#include <vector>

#include <csv.h>

#include <gtest/gtest.h>

#include "outputs/CsvText.h"

namespace {

using outputs::CsvBytes;
using outputs::DeviceRow;

// The UTF-8 byte order mark that starts the file.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// Eleven quoted column names joined by ";" and ended by CRLF; built from a QString so the accented
// letters become UTF-8.
const QByteArray Header = QStringLiteral("\"Nombre\";\"Dirección IP\";\"MAC\";\"Fabricante de la tarjeta\";"
                                         "\"Origen del nombre\";\"Contestó al eco\";\"Estado\";"
                                         "\"Visto por primera vez\";\"Visto por última vez\";\"Nombre propio\";"
                                         "\"MAC privada\"\r\n")
                              .toUtf8();

// The file's rows as libcsv parses them with ";" between cells, the byte order mark left out.
std::vector<std::vector<QString>> Parse(const QByteArray& bytes)
{
    struct Rows {
        // Starts with one empty row so the first cell has a row to join.
        std::vector<std::vector<QString>> All{{}};
    } rows;
    csv_parser parser;
    // Strict mode makes a stray quote an error, and strict fini also fails an unterminated quoted
    // cell at the end.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser, ';');
    const auto cell = [](void* text, std::size_t size, void* data) {
        static_cast<Rows*>(data)->All.back().push_back(QString::fromUtf8(static_cast<const char*>(text),
                                                                         static_cast<qsizetype>(size)));
    };
    const auto rowEnd = [](int, void* data) { static_cast<Rows*>(data)->All.emplace_back(); };
    // Drops as many leading bytes as the mark has, without checking they are the mark; the first
    // test compares the bytes themselves.
    const QByteArray body = bytes.mid(Bom.size());
    // The return value must equal the body size, which shows the parser took every byte without
    // error.
    EXPECT_EQ(csv_parse(&parser, body.constData(), static_cast<std::size_t>(body.size()), cell, rowEnd, &rows),
              static_cast<std::size_t>(body.size()))
        << csv_strerror(csv_error(&parser));
    EXPECT_EQ(csv_fini(&parser, cell, rowEnd, &rows), 0);
    csv_free(&parser);
    rows.All.pop_back();  // the one the last row's end opened
    return rows.All;
}

TEST(CsvBytes, ByteOrderMarkThenTheHeaderRowThenOneQuotedRowPerDevice)
{
    // No devices leaves only the mark and the header.
    EXPECT_EQ(CsvBytes({}), Bom + Header);
    // The timestamps are given in ISO form and written day/month/year with the time.
    const DeviceRow row{"impresora", "192.168.1.23", "00-1A-2B-3C-4D-5E", "Brother Industries, LTD.", "mDNS",
                        outputs::EchoNo, outputs::StateReturned, "2026-12-01T09:00:00", "2026-12-13T08:00:00",
                        "Impresora de la entrada", outputs::EchoNo};
    // A default row still writes all eleven cells, each as an empty quoted string.
    EXPECT_EQ(CsvBytes({row, DeviceRow{}}),
              Bom + Header +
                  QStringLiteral("\"impresora\";\"192.168.1.23\";\"00-1A-2B-3C-4D-5E\";\"Brother Industries, LTD.\";"
                                 "\"mDNS\";\"no\";\"vuelve\";\"01/12/2026 09:00:00\";\"13/12/2026 08:00:00\";"
                                 "\"Impresora de la entrada\";\"no\"\r\n")
                      .toUtf8() +
                  "\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n");
}

// What a spreadsheet would take for a formula starts with "'"; anything else is written as it is.
TEST(CsvBytes, FormulaStartersAreMadeInertAndEveryOtherCellKept)
{
    const struct {
        QString Cell, Written;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"\r=1", "'\r=1"},
        {"a=b+c", "a=b+c"},
        {" =1", " =1"},
        {"'ya citado", "'ya citado"},
        {"", ""},
    };
    // Checks InertCell directly, then again after a round trip through the file, in cells 0 and 9,
    // where Name and OwnName land.
    for (const auto& c : cases) {
        EXPECT_EQ(outputs::InertCell(c.Cell), c.Written) << c.Cell.toStdString();
        DeviceRow row;
        row.OwnName = c.Cell;
        row.Name = c.Cell;
        const auto rows = Parse(CsvBytes({row}));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1][0], c.Written) << c.Cell.toStdString();
        EXPECT_EQ(rows[1][9], c.Written) << c.Cell.toStdString();
    }
}

// Separators, quotes and line breaks inside a name stay inside its cell: each row keeps its ten cells.
TEST(CsvBytes, SeparatorsQuotesAndLineBreaksStayInsideTheirCell)
{
    const QString names[] = {
        "sala;cocina", "\"jefe\"", "dos\r\nlíneas", "coma, y punto", "\"\"", "fin\"", ";", "\n", "ñandú 😀 日本",
    };
    std::vector<DeviceRow> rows;
    // Each name goes into cells 0, 3, 4 and 9; cell 1 holds a fixed address to show that
    // neighbouring cells were not shifted.
    for (const QString& name : names)
        rows.push_back({name, "10.0.0.1", "", name, name, "", "", "", "", name});
    const auto read = Parse(CsvBytes(rows));
    ASSERT_EQ(read.size(), std::size(names) + 1);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // Eleven cells per row, the header's count; a separator or line break leaking out of its
        // quotes would change this.
        ASSERT_EQ(read[i + 1].size(), 11u) << names[i].toStdString();
        for (const std::size_t cell : {0u, 3u, 4u, 9u})
            EXPECT_EQ(read[i + 1][cell], names[i]) << names[i].toStdString();
        EXPECT_EQ(read[i + 1][1], QStringLiteral("10.0.0.1"));
    }
}

}  // namespace
