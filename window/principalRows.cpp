// The result rows: the three lists scroll as one, each name row keeps the service that gave the name, and hovering
// over any cell of a row tells what is known of that host.
#include <algorithm>

#include <QHelpEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QToolTip>

#include "makers/CardMakers.h"
#include "window/MemoryLines.h"
#include "window/LookAlikes.h"
#include "window/NameCells.h"
#include "window/OwnName.h"
#include "window/RowDetails.h"
#include "window/ServerRows.h"
#include "window/principal.h"

void principal::KeepListsInStep()
{
    for (QListWidget* list : {ListMACH, ListIP, ListMAC}) {
        // Rows scroll one at a time, so a scroll bar's value is the row at the top of its list.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &principal::ScrollListsTo);
        list->viewport()->installEventFilter(this);
    }
    ListMACH->setItemDelegate(new NameCells(ListMACH));
}

// Setting a scroll bar to the value it has raises no change, so the nested calls end after one pass. All three go to
// the furthest row every list can reach: one whose rows are not all laid out yet would otherwise stop short alone.
void principal::ScrollListsTo(int topRow)
{
    const auto lists = {ListMACH, ListIP, ListMAC};
    for (QListWidget* list : lists)
        topRow = std::min(topRow, list->verticalScrollBar()->maximum());
    for (QListWidget* list : lists)
        list->verticalScrollBar()->setValue(topRow);
}

void principal::AddNameRow(const QString& name, platform::NameSource source)
{
    auto* row = new QListWidgetItem(name);
    // Kept beside the text only for the hover: the report writes the row's text alone.
    row->setData(NameSourceRole, static_cast<int>(source));
    ListMACH->addItem(row);
}

const CardMakers* principal::Makers()
{
    if (!m_makersRead) {
        m_makersRead = true;
        auto makers = std::make_unique<CardMakers>(CardMakers::FromFolder(m_os.CardMakerFolder().toStdU16String()));
        if (!makers->Empty())
            m_makers = std::move(makers);
    }
    return m_makers.get();
}

QString principal::RowDetailsOf(int row)
{
    if (row < 0 || row >= ListMACH->count() || row >= ListIP->count() || row >= ListMAC->count())
        return {};
    const RowFacts facts{ListMACH->item(row)->text(), ListIP->item(row)->text(), ListMAC->item(row)->text(),
                         NameSourceOf(*ListMACH->item(row), platform::NameSource::None)};
    QStringList names, addresses;
    for (int other = 0; other < ListMACH->count() && other < ListIP->count(); ++other) {
        names.append(ListMACH->item(other)->text());
        addresses.append(ListIP->item(other)->text());
    }
    QStringList lines;
    // The user's own name for the device comes first: it is what the user knows the device by.
    const QString ownName = OwnNameLine(ListMACH->item(row)->data(OwnNameRole).toString());
    if (!ownName.isEmpty())
        lines.append(ownName);
    lines.append(RowDetails(facts, Makers()));
    lines.append(LookAlikeLines(names, addresses, row));
    const QString memory = ListMACH->item(row)->data(MemoryRole).toString();
    if (!memory.isEmpty())
        lines.append(memory);
    return lines.join(u'\n');
}

bool principal::ShowRowDetails(QListWidget* list, QHelpEvent* event)
{
    const QModelIndex cell = list->indexAt(event->pos());
    const QString details = cell.isValid() ? RowDetailsOf(cell.row()) : QString();
    if (details.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Names come from the network: escaped, they show as text whatever markup they hold. Kept as preformatted
    // lines, none is wrapped, as a tip wider than a quarter of the screen otherwise would be.
    const QString tip = QStringLiteral("<p style='white-space:pre'>") + details.toHtmlEscaped() + QStringLiteral("</p>");
    QToolTip::showText(event->globalPos(), tip, list->viewport(), list->visualRect(cell));
    event->accept();
    return true;
}
