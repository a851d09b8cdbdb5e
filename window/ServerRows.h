// The network neighbourhood's machines kept in a list box's rows, as the window keeps them: each row holds the name
// as shown, and beside it the service that announced the name and the browse entry it came from. Widgets are the
// window's: the probes hand over plain rows (modServer::ServerRow), so a program without a window links none.
#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "platform/NameSource.h"
#include "platform/Platform.h"
#include "probes/modServer.h"

class QListWidget;
class QListWidgetItem;

// The item data role under which each row keeps the platform::NameSource of its name.
constexpr int NameSourceRole = Qt::UserRole;
// The source a row keeps under NameSourceRole, or otherwise for a row that keeps none.
platform::NameSource NameSourceOf(const QListWidgetItem& row, platform::NameSource otherwise);
// The item data role under which a row keeps the browse entry its name came from (ServerInfo100::Entry).
constexpr int EntryRole = Qt::UserRole + 1;
// The entry a row keeps under EntryRole; nullopt for a name only the resolver can reach.
std::optional<std::uint32_t> EntryOf(const QListWidgetItem& row);

// Appends one row per machine of the neighbourhood to list (never clearing it); returns the entries-read count.
std::int32_t ListNeighbourhood(platform::Platform& os, QListWidget& list);
// A list row that keeps what a ServerRow holds, and back.
QListWidgetItem* RowItem(const modServer::ServerRow& row);
modServer::ServerRow RowOf(const QListWidgetItem& item);
