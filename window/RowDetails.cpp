// The hover text of a result row.
#include "window/RowDetails.h"

#include <QStringList>

#include "namerules/ShortName.h"
#include "window/NameCells.h"

QString ShortForHover(const QString& text)
{
    // The view borrows the UTF-16 buffer of text without copying it, and ShortName's result
    // becomes a QString again before text goes out of scope. Any text longer than MaxHoverName
    // units comes back cut.
    const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    return QString::fromStdU16String(namerules::ShortName(view, static_cast<std::size_t>(MaxHoverName)));
}

QString RowDetails(const RowFacts& row, const CardMakers* makers)
{
    QStringList lines;
    lines << QStringLiteral("Nombre: ") + ShortForHover(ShownName(row.Name));
    lines << QStringLiteral("Dirección IP: ") + ShortForHover(row.Address);
    lines << QStringLiteral("MAC: ") + (row.Mac.isEmpty() ? QStringLiteral("no encontrada") : ShortForHover(row.Mac));
    // When CardMakerText gives empty text, as it does when makers is null, the maker line is left
    // out rather than shown with an empty label.
    const QString maker = CardMakerText(row.Mac, makers);
    if (!maker.isEmpty())
        lines << QStringLiteral("Fabricante de la tarjeta: ") + maker;
    lines << QStringLiteral("Origen del nombre: ") + NameSourceText(row.Source);
    return lines.join(u'\n');
}
