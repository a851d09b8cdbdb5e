// The machines of the network neighbourhood, appended to a list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "platform/Platform.h"

namespace modServer {

// One machine as the enumeration gave it: its name as shown, the service that announced it, and the browse entry it
// came from (nullopt for a name only the resolver can reach).
struct ServerRow {
    QString Name;
    platform::NameSource Source = platform::NameSource::DnsSdBrowse;
    std::optional<std::uint32_t> Entry;
};

// Hands append one row per machine, in the enumeration's order; returns the entries-read count.
std::int32_t ListNeighbourhood(platform::Platform& os, const std::function<void(const ServerRow&)>& append);
// The text of a NUL-terminated UTF-16 name; empty for a null pointer.
QString WideTextAt(const char16_t* pointer);

}  // namespace modServer
