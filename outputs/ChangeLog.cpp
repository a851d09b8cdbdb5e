/*
 * Turns logged changes into three outputs: a column-aligned table for the terminal, a CSV file and
 * a JSON array. The table and the CSV share Header and Cells, so both keep one column order and
 * differ only in how the time is written: minutes for the table, seconds for the spreadsheet. The
 * JSON builds each entry from the scan's change object and adds its time. Rows are written in the
 * order given.
 */
#include "outputs/ChangeLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "outputs/CsvText.h"
#include "outputs/JsonText.h"
#include "outputs/TableText.h"

namespace outputs {

namespace {

std::vector<QString> Header()
{
    // Nine names, in the same order Cells fills each row; adding a column means changing both.
    return {QStringLiteral("Cuándo"),    QStringLiteral("Cambio"),       QStringLiteral("Nombre"),
            QStringLiteral("Nombre propio"), QStringLiteral("Dirección IP"), QStringLiteral("MAC"),
            QStringLiteral("Antes"),     QStringLiteral("Red"),          QStringLiteral("Modo")};
}

std::vector<QString> Cells(const LoggedChangeRow& row, const QString& when)
{
    return {when,
            row.Change.Kind,
            row.Change.Name,
            row.Change.OwnName,
            row.Change.Address,
            row.Change.Mac,
            row.Change.Before,
            row.Network,
            row.Mode};
}

}  // namespace

QString SpreadsheetTime(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QString SpreadsheetTime(const QString& iso)
{
    const QDateTime when = QDateTime::fromString(iso, Qt::ISODate);
    // A text that does not parse as ISO 8601, such as "pendiente", is returned unchanged, so it is
    // never lost.
    return when.isValid() ? SpreadsheetTime(when) : iso;
}

QString JsonTime(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    // Qt writes a local time without its offset; the same instant at its fixed offset writes it.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

QString ChangeLogTable(const std::vector<LoggedChangeRow>& changes)
{
    std::vector<std::vector<QString>> lines{Header()};
    for (const LoggedChangeRow& row : changes)
        lines.push_back(Cells(row, row.When.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    // One width per column of Header: the name, own-name and "Antes" columns get NameColumns, the
    // others 0.
    return ColumnsText(lines, {0, 0, NameColumns, NameColumns, 0, 0, NameColumns, 0, 0});
}

QByteArray ChangeLogCsv(const std::vector<LoggedChangeRow>& changes)
{
    std::vector<std::vector<QString>> rows{Header()};
    for (const LoggedChangeRow& row : changes)
        rows.push_back(Cells(row, SpreadsheetTime(row.When)));
    return CsvTable(rows);
}

QByteArray ChangeLogJson(const std::vector<LoggedChangeRow>& changes)
{
    QJsonArray list;
    for (const LoggedChangeRow& row : changes) {
        QJsonObject entry = ChangeObject(row.Change);
        entry.insert(QStringLiteral("cuando"), JsonTime(row.When));
        list.append(entry);
    }
    return EscapedJson(QJsonDocument(list).toJson(QJsonDocument::Indented));
}

}  // namespace outputs
