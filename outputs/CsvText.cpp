// libcsv does the quoting; the cells are made inert before it sees them.
#include "outputs/CsvText.h"

#include <vector>

#include "outputs/ChangeLog.h"

#include <csv.h>

namespace outputs {

namespace {

constexpr char Separator = ';';
const QByteArray RowEnd = QByteArrayLiteral("\r\n");
// Written once at the head of each table, so spreadsheet programs read the bytes as UTF-8.
const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

void AppendQuoted(QByteArray& out, const QString& cell)
{
    // The cell is made inert before it is quoted, so the added apostrophe ends up inside the
    // quotes.
    const QByteArray text = InertCell(cell).toUtf8();
    // With no room given, csv_write2 says how much it needs: the text, its quotes doubled, the two around it.
    const std::size_t size = csv_write2(nullptr, 0, text.constData(), static_cast<std::size_t>(text.size()), '"');
    const qsizetype start = out.size();
    // The buffer grows by exactly the size reported, then the second call writes into it: the cell
    // a"b becomes "a""b", six bytes.
    out.resize(start + static_cast<qsizetype>(size));
    csv_write2(out.data() + start, size, text.constData(), static_cast<std::size_t>(text.size()), '"');
}

void AppendRow(QByteArray& out, const std::vector<QString>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A separator goes before every cell but the first, so a row never ends in ';'.
        if (i > 0)
            out += Separator;
        AppendQuoted(out, cells[i]);
    }
    // Every row ends in CRLF, the last one included.
    out += RowEnd;
}

}  // namespace

QString InertCell(const QString& text)
{
    // A cell starting with one of these is read as a formula by spreadsheet programs; "=1+1" is
    // written as "'=1+1", and "-5" as "'-5".
    static const QString Starters = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && Starters.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QByteArray CsvTable(const std::vector<std::vector<QString>>& rows)
{
    QByteArray out = ByteOrderMark;
    for (const std::vector<QString>& row : rows)
        AppendRow(out, row);
    return out;
}

std::vector<QString> CsvHeader()
{
    // Eleven columns, in the order CsvCells fills them; the two must change together.
    return {QStringLiteral("Nombre"),
            QStringLiteral("Dirección IP"),
            QStringLiteral("MAC"),
            QStringLiteral("Fabricante de la tarjeta"),
            QStringLiteral("Origen del nombre"),
            QStringLiteral("Contestó al eco"),
            QStringLiteral("Estado"),
            QStringLiteral("Visto por primera vez"),
            QStringLiteral("Visto por última vez"),
            QStringLiteral("Nombre propio"),
            QStringLiteral("MAC privada")};
}

std::vector<QString> CsvCells(const DeviceRow& row)
{
    // Both seen times go through SpreadsheetTime, so they appear in the same dd/MM/yyyy HH:mm:ss
    // form as the change log.
    return {row.Name,
            row.Address,
            row.Mac,
            row.Maker,
            row.NameSource,
            row.Echo,
            row.State,
            SpreadsheetTime(row.FirstSeen),
            SpreadsheetTime(row.LastSeen),
            row.OwnName,
            row.PrivateMac};
}

QByteArray CsvBytes(const std::vector<DeviceRow>& rows)
{
    // The header is the first row, so an empty list still writes the byte order mark and one
    // header line.
    std::vector<std::vector<QString>> table{CsvHeader()};
    for (const DeviceRow& row : rows)
        table.push_back(CsvCells(row));
    return CsvTable(table);
}

}  // namespace outputs
