// How a name row reads wherever it is shown: drawn in the list, written in the report, named in a hover.
#pragma once

#include <QString>
#include <QStyledItemDelegate>

// The row's text with each blank at either end as "␣" (namerules::BlankEndsShown): a padded twin of "alpha-ws"
// reads as what it is. The row keeps the name as it was given, which the resolution and the memory use.
QString ShownName(const QString& rowText);

// Draws the name list's rows as ShownName gives them.
class NameCells : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
