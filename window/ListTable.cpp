#include "window/ListTable.h"

#include <QHeaderView>
#include <QTableView>

void SetUpListTable(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    // Tab goes on to the next control, as everywhere else in the window; the arrows move between cells.
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    // One height for every row: nothing is measured per row, whatever the count.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}
