// The hover text of a result row.
#include "window/RowDetails.h"

#include <QStringList>

QString RowDetails(const RowFacts& row, const CardMakers* makers)
{
    QStringList lines;
    lines << QStringLiteral("Nombre: ") + row.Name;
    lines << QStringLiteral("Dirección IP: ") + row.Address;
    lines << QStringLiteral("MAC: ") + (row.Mac.isEmpty() ? QStringLiteral("no encontrada") : row.Mac);
    const QString maker = CardMakerText(row.Mac, makers);
    if (!maker.isEmpty())
        lines << QStringLiteral("Fabricante de la tarjeta: ") + maker;
    lines << QStringLiteral("Origen del nombre: ") + NameSourceText(row.Source);
    return lines.join(u'\n');
}
