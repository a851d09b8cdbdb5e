/*
 * Gives each name row its text with blank ends made visible, both as a plain function and as the
 * list delegate's display text.
 */
#include "window/NameCells.h"

#include "namerules/VisibleName.h"

QString ShownName(const QString& rowText)
{
    const std::u16string_view text(reinterpret_cast<const char16_t*>(rowText.utf16()),
                                   static_cast<std::size_t>(rowText.size()));
    return QString::fromStdU16String(namerules::BlankEndsShown(text));
}

QString NameCells::displayText(const QVariant& value, const QLocale& locale) const
{
    return ShownName(QStyledItemDelegate::displayText(value, locale));
}
