// Hardware (MAC) address of a host on the local network.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "platform/Platform.h"

namespace modMac {

// Writes macText and returns true when the lookup gave an address; otherwise macText keeps its value.
bool LookupMacAddress(platform::Platform& os, const QString& address, QString& macText, const QString& delimiter);
std::int32_t ParseAddress(const QString& address);
// Six bytes as upper-case hex pairs joined by delimiter; empty for any other length. nullopt is a
// sequence without elements, which gives "MAC Error".
QString FormatMacAddress(const std::optional<std::vector<std::uint8_t>>& bytes, const QString& delimiter);

}  // namespace modMac
