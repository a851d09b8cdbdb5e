// The devices as a spreadsheet file: what Excel opens right by a double-click in a Spanish locale, and LibreOffice.
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "outputs/DeviceRow.h"

namespace outputs {

// UTF-8 with a byte order mark (how Excel knows the encoding), one header row, then one row per device; ";" between
// cells (the list separator of a Spanish locale), every cell quoted with its quotes doubled (RFC 4180), so a ";", a
// quote or a line break inside a name stays inside its cell; CR LF after every row.
QByteArray CsvBytes(const std::vector<DeviceRow>& rows);

// The header and one device's cells as CsvBytes writes them; the times as SpreadsheetTime writes them.
std::vector<QString> CsvHeader();
std::vector<QString> CsvCells(const DeviceRow& row);

// Any table in the same form: the header row first.
QByteArray CsvTable(const std::vector<std::vector<QString>>& rows);

// A cell as a spreadsheet may read it without running it: a text that starts with "=", "+", "-", "@", a tab or a
// carriage return would be taken for a formula, so it gets a leading "'" (OWASP's rule against CSV injection).
QString InertCell(const QString& text);

}  // namespace outputs
