/*
 * Converts between modServer::ServerRow values and list rows by storing each row's name source and
 * optional browse entry under item data roles. RowOf can then rebuild the ServerRow that RowItem
 * was given.
 */
#include "window/ServerRows.h"

#include <QListWidget>

std::int32_t ListNeighbourhood(platform::Platform& os, QListWidget& list)
{
    return modServer::ListNeighbourhood(os, [&list](const modServer::ServerRow& row) { list.addItem(RowItem(row)); });
}

QListWidgetItem* RowItem(const modServer::ServerRow& row)
{
    auto* item = new QListWidgetItem(row.Name);
    item->setData(NameSourceRole, static_cast<int>(row.Source));
    // A row with no entry stores nothing under EntryRole, so EntryOf reads that row back as
    // nullopt.
    if (row.Entry)
        item->setData(EntryRole, QVariant::fromValue(*row.Entry));
    return item;
}

modServer::ServerRow RowOf(const QListWidgetItem& item)
{
    // A row with no stored source, such as one added without RowItem, is read as DnsSdBrowse.
    return {item.text(), NameSourceOf(item, platform::NameSource::DnsSdBrowse), EntryOf(item)};
}

platform::NameSource NameSourceOf(const QListWidgetItem& row, platform::NameSource otherwise)
{
    const QVariant source = row.data(NameSourceRole);
    return source.isValid() ? static_cast<platform::NameSource>(source.toInt()) : otherwise;
}

std::optional<std::uint32_t> EntryOf(const QListWidgetItem& row)
{
    const QVariant entry = row.data(EntryRole);
    if (!entry.isValid())
        return std::nullopt;
    return entry.value<std::uint32_t>();
}
