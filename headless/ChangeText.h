// What changed on the network since its previous scan, as the terminal shows it after the table.
#pragma once

#include <QString>

#include "outputs/ScanDocument.h"

namespace headless {

// "Cambios desde el 13/12/2026 08:00: 1 nuevo, 2 ausentes, 1 cambia de dirección", a line per change under it,
// "Sin cambios desde el ..." when nothing changed, and for a network not scanned before in this mode a line that
// says there is nothing to compare with yet. Every line ends in "\n"; names show by the window's rule.
QString ChangeText(const outputs::ChangeList& changes);

// The local date and time of a time the memory keeps (ISO 8601) as the summary shows it, "13/12/2026 08:00".
QString ShownTime(const QString& iso);

}  // namespace headless
