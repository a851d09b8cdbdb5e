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

// A real host announces one host name, or a few; the window spends most of a second on each name it gets.
constexpr std::size_t MaxNamesPerResponder = 4;

// One entry per name ignoring case and host reached (the browse's address, else the responder that announced
// it), preferring its responder's own one, then a confirmed one, then one with an address, then a DNS-SD one, then
// the spelling that sorts first: two hosts that claim one name are both kept. At most MaxNamesPerResponder per
// responder, its own names first (Own), then the rest it confirmed, and cap in all, handed out in rounds: every
// responder's first confirmed name (sorted ignoring case), then every responder's second, and so on, then the
// unconfirmed names in rounds the same way, so a host's flood neither pushes the others out nor puts itself before
// them, and no sender can spend the places of a host that vouches for its own names.
std::vector<BrowsedName> ShareOut(std::vector<BrowsedName> names, std::size_t cap);

}  // namespace platform::net
