// The machines of the network neighbourhood, appended to a list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "platform/Platform.h"

class QListWidget;
class QListWidgetItem;

namespace modServer {

// The item data role under which each appended row keeps the platform::NameSource of its name.
constexpr int NameSourceRole = Qt::UserRole;
// The source a row keeps under NameSourceRole, or otherwise for a row that keeps none.
platform::NameSource NameSourceOf(const QListWidgetItem& row, platform::NameSource otherwise);
// The item data role under which a row keeps the browse entry its name came from (ServerInfo100::Entry).
constexpr int EntryRole = Qt::UserRole + 1;
// The entry a row keeps under EntryRole; nullopt for a name only the resolver can reach.
std::optional<std::uint32_t> EntryOf(const QListWidgetItem& row);

// One machine as the enumeration gave it: its name as shown, the service that announced it, and the browse entry it
// came from (nullopt for a name only the resolver can reach).
struct ServerRow {
    QString Name;
    platform::NameSource Source = platform::NameSource::DnsSdBrowse;
    std::optional<std::uint32_t> Entry;
};

// Hands append one row per machine, in the enumeration's order; returns the entries-read count.
std::int32_t ListNeighbourhood(platform::Platform& os, const std::function<void(const ServerRow&)>& append);
// Appends one row per machine to list (never clearing it); returns the entries-read count.
std::int32_t ListNeighbourhood(platform::Platform& os, QListWidget& list);
// A list row that keeps what a ServerRow holds, and back.
QListWidgetItem* RowItem(const ServerRow& row);
ServerRow RowOf(const QListWidgetItem& item);
// The text of a NUL-terminated UTF-16 name; empty for a null pointer.
QString WideTextAt(const char16_t* pointer);

}  // namespace modServer
