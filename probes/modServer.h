// The machines of the network neighbourhood, appended to a list.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/Platform.h"

class QListWidget;

namespace modServer {

// The item data role under which each appended row keeps the platform::NameSource of its name.
constexpr int NameSourceRole = Qt::UserRole;

// Appends one row per machine to list (never clearing it); returns the entries-read count.
std::int32_t ListNeighbourhood(platform::Platform& os, QListWidget& list);
// The text of a NUL-terminated UTF-16 name; empty for a null pointer.
QString WideTextAt(const char16_t* pointer);

}  // namespace modServer
