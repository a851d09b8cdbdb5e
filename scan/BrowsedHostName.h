// The name the neighbourhood's browse gives a host that another scan found by its address.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "platform/net/BrowsedName.h"

namespace scan {

struct BrowsedHostName {
    QString Name;  // empty: the browse names nothing there
    platform::NameSource Source = platform::NameSource::None;
};

// Of the browse's names (in the order the neighbourhood lists them), the one for address (network order): only a
// name announced from that address, found at it and vouched for by the host when asked at its own address (or
// fetched from it over TCP), since anyone can write an announcement with another's source; the host's own name
// first, then a name it confirmed, then the name in a UPnP device's description (fetched from it over TCP),
// each the first in the list's order; shown by the rule every listed name follows,
// and a name that reads as nothing names nothing.
BrowsedHostName BrowsedNameOf(const std::vector<platform::net::BrowsedName>& names, std::uint32_t address);

}  // namespace scan
