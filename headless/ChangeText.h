// What changed on the network since its previous scan, as the terminal shows it after the table.
#pragma once

#include <vector>

#include <QString>

#include "outputs/ScanDocument.h"

namespace headless {

// "Cambios desde el 13/12/2026 08:00: 1 nuevo, 2 ausentes, 1 cambia de dirección", a line per change under it,
// "Sin cambios desde el ..." when nothing changed, and for a network not scanned before in this mode a line that
// says there is nothing to compare with yet. Every line ends in "\n"; names show by the window's rule.
QString ChangeText(const outputs::ChangeList& changes);

// One change as the summary lists it, without its indent: "nuevo: tablet «Tableta de Ana» 192.168.1.64
// AA-BB-CC-00-11-22", "(antes …)" after a change of address or name.
QString ChangeLine(const outputs::ChangeRow& change);

// The desktop notice's one line: per kind, how many and who, "2 nuevos: «impresora-sala» 192.168.1.57,
// 02-1A-2B-3C-4D-5E; 1 ausente: NAS-OFICINA". A device is its own name, else its name, else its MAC, else its address,
// with its address after a name for the kinds that bring one; at most MaxNoticeDevices devices per kind ("y 3 más").
// Empty when nothing changed.
QString NoticeText(const outputs::ChangeList& changes);
constexpr int MaxNoticeDevices = 3;

// The system log's lines for one scan: one per change ("Cambio en 192.168.1.0/24 (recorrido): nuevo: …"), then the
// scan's summary ("Búsqueda en 192.168.1.0/24 (recorrido): 12 equipos; 1 nuevo, 2 ausentes desde el …").
std::vector<QString> LogLines(const outputs::ScanDocument& scan);

// The local date and time of a time the memory keeps (ISO 8601) as the summary shows it, "13/12/2026 08:00".
QString ShownTime(const QString& iso);

}  // namespace headless
