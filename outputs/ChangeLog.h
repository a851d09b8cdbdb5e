// The changes the memory kept, as `vindra --cambios` writes them: a table for the terminal, a spreadsheet file, a
// JSON document whose entries are a scan's `cambios.lista` entries with when they were told.
#pragma once

#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "outputs/ScanDocument.h"

namespace outputs {

struct LoggedChangeRow {
    QDateTime When;   // the end of the scan that told it, local time
    QString Network;  // "192.168.1.0/24"
    QString Mode;     // ModeSweep or ModeNeighbourhood
    ChangeRow Change;
};

// A time as both spreadsheet files write it, "14/03/2026 10:00:00": the form a Spanish Excel and LibreOffice read as
// a date and time; empty for an invalid time.
QString SpreadsheetTime(const QDateTime& when);
// The same for a time the memory keeps (ISO 8601 local time); a text that is no time stays as it is.
QString SpreadsheetTime(const QString& iso);
// A time as the JSON documents write it: ISO 8601 with the local offset, "2026-03-14T10:00:00+01:00".
QString JsonTime(const QDateTime& when);

// "Cuándo", "Cambio", the device's name, own name, address, MAC, "Antes", the network and the mode; the latest first,
// as given.
QString ChangeLogTable(const std::vector<LoggedChangeRow>& changes);
QByteArray ChangeLogCsv(const std::vector<LoggedChangeRow>& changes);
// An array of objects: `cuando`, then the keys of a scan's change (`tipo`, `mac`, `direccion_ip`, `nombre`,
// `nombre_propio`, `antes`).
QByteArray ChangeLogJson(const std::vector<LoggedChangeRow>& changes);

}  // namespace outputs
