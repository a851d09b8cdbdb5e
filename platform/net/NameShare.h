// Turns the names of every browse into the one list the window gets: one row per name, shared fairly, sorted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/net/BrowsedName.h"

namespace platform::net {

// True when a sorts before b ignoring case (the list's order).
bool NameBefore(const std::u16string& a, const std::u16string& b);
// True when both are the same host name ignoring case.
bool SameHostName(const std::u16string& a, const std::u16string& b);

// One entry per name ignoring case (preferring one with an address, then a DNS-SD one, then the spelling that
// sorts first); at most cap of them, taken from the responders in turn so one host's flood cannot push the
// others out; sorted ignoring case.
std::vector<BrowsedName> ShareOut(std::vector<BrowsedName> names, std::size_t cap);

}  // namespace platform::net
